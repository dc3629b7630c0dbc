// Layouts shown around a level: the start dialog, the goal banners, the win,
// out-of-moves and level-lost dialogs and the booster shop.
#include "tools/contentgen/LayoutKit.h"

namespace contentgen {

namespace {

Layout startLayer()
{
    Layout l{"CSBs/StartLayer.csb", Node("Layer"), {}};
    l.root.size(kDesignW, kDesignH);
    LNode p = screenPanel("Panel_1");
    p.add(card("CSBs/Common/panelM.png", 660, ""));
    p.add(ribbonTitle("ribbon", 420, 945, "Level"));
    // The level number sits on a tilted star badge at the top left, over the
    // ribbon's end. The game puts the number at (110, 90) of "starLevel_1",
    // so the star is centred there.
    LNode badge = Node("starLevel_1", 170 - 110, 930 - 90);
    badge.size(220, 180);
    badge.add(Sprite("star", "CSBs/Common/bigStar.png", 110, 90).scale(1.2).rotation(-30));
    p.add(std::move(badge));
    LNode goal = Sprite("stepmain_1", "CSBs/Common/plate.png", 400, 700);
    // Water pictures by default; bird levels swap in the bird captions.
    goal.add(Sprite("Sprite_3", "CSBs/Common/getWater.png", 260, 130).scale(0.5));
    goal.add(Sprite("getwater_4", "CSBs/Common/waterGoal.png", 260, 62).scale(0.5));
    p.add(std::move(goal));
    p.add(label("hint", "Reach the goal before the moves run out!", 26, 400, 560, 480, 80));
    p.add(pill("Button_4", "green", 400, 440, "Play", 48));
    p.add(closeButton("Button_1", 690, 950));
    l.root.add(std::move(p));
    dialogMotion(l.timeline, "Panel_1", 105, 120, 240, 260, 285, "Panel_1/Button_4");
    l.timeline.spin("Panel_1/starLevel_1", 120, 240, 0);
    return l;
}

Layout targetBanner(const std::string& path, bool water)
{
    // A banner across the top of the screen; the game puts its top at the
    // top of the screen.
    Layout l{path, Node("Layer"), {}};
    l.root.size(kDesignW, 420);
    LNode b = Sprite("Panel_1", "CSBs/Common/banner.png", 400, 220);
    b.add(ribbonTitle("ribbon", 380, 300, water ? "Collect the water" : "Free the birds"));
    if (water) {
        for (int i = 0; i < 6; ++i)
            b.add(Sprite("drop" + std::to_string(i), "water.png", 180 + i * 80, 140));
        b.add(whiteLabel("text", "Clear the top row to catch 6 drops", 32, 380, 62));
    } else {
        for (int i = 0; i < 3; ++i)
            b.add(Sprite("bird" + std::to_string(i), "birdIcon.png", 260 + i * 120, 145).scale(1.2));
        b.add(whiteLabel("text", "Burst the bubbles around every bird", 32, 380, 62));
    }
    l.root.add(std::move(b));
    Timeline& t = l.timeline;
    t.key("Panel_1", "position", 0, J::pair(400, 560), "backOut");
    t.key("Panel_1", "position", 24, J::pair(400, 220));
    t.fadeIn("Panel_1", 0, 12);
    t.pulse("Panel_1/ribbon", 40, 100, 0.06);
    t.range("show", 0, 140);
    return l;
}

Layout winLayer()
{
    Layout l{"CSBs/WinLayer.csb", Node("Layer"), {}};
    l.root.size(kDesignW, kDesignH);
    LNode p2 = Panel("Panel_2", kDesignW, kDesignH);
    p2.add(Sprite("WinLight_12", "CSBs/Common/glow.png", 400, 960).scale(4.5).opacity(180).z(-2));
    p2.add(Sprite("card", "CSBs/Common/panelWin.png", 400, 700).z(-1));
    p2.add(ribbonTitle("ribbon", 400, 990, "Level complete!", "CSBs/Common/ribbonGreen.png"));
    p2.add(Sprite("WinLittleStar_11", "CSBs/Common/sparkle.png", 610, 1060).scale(1.4));
    // The stars show left, middle, right as they are earned: one star is
    // "startStar1_18", two add "startStar3_20", three add "startStar2_19".
    // Empty stars beneath, so a win of one or two stars shows what it missed.
    p2.add(Sprite("starSlot1", "CSBs/Common/bigStarNone.png", 240, 850).rotation(-12));
    p2.add(Sprite("starSlot2", "CSBs/Common/bigStarNone.png", 400, 890).scale(1.2));
    p2.add(Sprite("starSlot3", "CSBs/Common/bigStarNone.png", 560, 850).rotation(12));
    p2.add(Sprite("startStar1_18", "CSBs/Common/bigStar.png", 240, 850).rotation(-12));
    p2.add(Sprite("startStar3_20", "CSBs/Common/bigStar.png", 400, 890).scale(1.2));
    p2.add(Sprite("startStar2_19", "CSBs/Common/bigStar.png", 560, 850).rotation(12));
    p2.add(Sprite("littlestar_1", "CSBs/Common/sparkle.png", 180, 940));
    p2.add(Sprite("littlestar_2", "CSBs/Common/sparkle.png", 318, 940));
    p2.add(Sprite("littlestar_3", "CSBs/Common/sparkle.png", 620, 940));
    // Every other win slides the task strip over the lower screen (up to
    // 0.39 of its height): the card sits above it, so that the continue
    // button is never under the strip, on tall screens too.
    LNode p1 = Panel("Panel_1", kDesignW, 700);
    // The game sets the score at half size on the plate's centre: the plate
    // node is scaled up so that the score reads well, its picture down.
    LNode plate = Node("winbg_1", 400 - 130 * 1.3, 680 - 47.5 * 1.3);
    plate.size(260, 95).scale(1.3);
    plate.add(Sprite("plate", "CSBs/Common/plate.png", 130, 47.5).scale(0.5));
    p1.add(std::move(plate));
    p1.add(label("scoreCaption", "Score", 34, 400, 770));
    p1.add(pill("Button_4", "green", 400, 560, "Continue", 46));
    p2.add(std::move(p1));
    l.root.add(std::move(p2));
    Timeline& t = l.timeline;
    // The stars land one after another with their sounds (1, 1.25 and 1.5 s);
    // 1, 2 or 3 stars stop at 80, 100 or 190.
    const char* stars[3] = {"Panel_2/startStar1_18", "Panel_2/startStar3_20", "Panel_2/startStar2_19"};
    const int at[3] = {60, 75, 90};
    for (int i = 0; i < 3; ++i) {
        t.key(stars[i], "scale", 0, J::pair(0.0, 0.0), "constant");
        t.key(stars[i], "scale", at[i], J::pair(2.2, 2.2), "backOut");
        t.key(stars[i], "scale", at[i] + 14, J::pair(i == 1 ? 1.2 : 1.0, i == 1 ? 1.2 : 1.0));
    }
    t.popIn("Panel_2/Panel_1", 0, 30, 0.6);
    t.key("Panel_2/ribbon", "scale", 0, J::pair(0.0, 1.0), "backOut");
    t.key("Panel_2/ribbon", "scale", 24, J::pair(1.0, 1.0));
    t.range("stars1", 0, 80);
    t.range("stars2", 0, 100);
    t.range("stars3", 0, 190);
    t.pulse("Panel_2/ribbon", 190, 270, 0.06);
    t.range("repeat", 190, 270);
    t.pulse("Panel_2/Panel_1/Button_4", 280, 400, 0.05);
    t.range("idle", 280, 400);
    t.key("Panel_2", "opacity", 420, 255, "sineIn");
    t.key("Panel_2", "opacity", 485, 0);
    t.key("Panel_2", "position", 420, J::pair(0, 0), "backIn");
    t.key("Panel_2", "position", 485, J::pair(0, 300));
    t.range("close", 420, 485);
    return l;
}

Layout outOfMoves()
{
    Layout l{"CSBs/Fuhuo.csb", Node("Layer"), {}};
    l.root.size(kDesignW, kDesignH);
    LNode p = screenPanel("Panel_1");
    p.add(card("CSBs/Common/panelL.png", 640, ""));
    p.add(ribbonTitle("ribbon", 400, 1015, "Out of moves!", "CSBs/Common/ribbonBlue.png"));
    LNode s = Sprite("stepmain_1", "CSBs/Common/innerCard.png", 400, 660);
    s.add(Sprite("xin-1", "birdIcon.png", 200, 310).scale(1.4));
    s.add(BmText("BitmapFontLabel_3", "0/0", "fonts/fontt.fnt", 330, 310));
    s.add(Sprite("wenzi", "Youdidntreleaseenoughbirds.png", 280, 215).scale(0.95));
    s.add(label("offer", "Get 5 more moves and keep playing!", 26, 280, 150, 480, 50));
    LNode buy = pill("Button_7", "orange", 150, 68, "   250", 34);
    buy.add(Sprite("coin", "Coin.png", 70, 56).scale(0.55));
    s.add(std::move(buy.scale(0.8)));
    LNode video = pill("Button_2", "pink", 410, 68, "   +5", 34);
    video.add(Sprite("AV", "CSBs/Common/AV.png", 80, 56));
    s.add(std::move(video.scale(0.8)));
    p.add(std::move(s));
    p.add(pill("Button_1", "grey", 400, 360, "Give up", 40));
    l.root.add(std::move(p));
    // The idle pulse goes on the ribbon: a pulse on the offers would undo
    // their own scale.
    dialogMotion(l.timeline, "Panel_1", 45, 45, 160, 165, 190, "Panel_1/ribbon");
    return l;
}

Layout levelLost()
{
    Layout l{"CSBs/defeltLayer.csb", Node("Layer"), {}};
    l.root.size(kDesignW, kDesignH);
    LNode p = screenPanel("Panel_1");
    // The crying squirrel stands on the plate (the game puts it 100 above
    // "stepmain_1"), under the ribbon.
    p.add(card("CSBs/Common/panelLoseTall.png", 640, ""));
    p.add(ribbonTitle("ribbon", 400, 1060, "Level failed", "CSBs/Common/ribbonBlue.png"));
    LNode s = Sprite("stepmain_1", "CSBs/Common/plate.png", 400, 560);
    s.add(label("text", "Don't give up! Try again?", 32, 260, 80, 440, 60));
    p.add(std::move(s));
    // Three buttons inside the card; without a video the game centres Retry.
    p.add(Button("Button_1", "CSBs/Common/btnHome.png", 165, 340));
    p.add(pill("Button_4", "green", 345, 340, "Retry", 46).scale(0.7));
    LNode video = pill("Button_5", "pink", 570, 340, "   +3", 46);
    video.add(Sprite("AV", "CSBs/Common/AV.png", 95, 56).scale(1.3));
    p.add(std::move(video.scale(0.7)));
    l.root.add(std::move(p));
    dialogMotion(l.timeline, "Panel_1", 45, 45, 160, 165, 190, "Panel_1/ribbon");
    return l;
}

Layout buyProp()
{
    Layout l{"CSBs/Goumaidaoju.csb", Node("Layer"), {}};
    l.root.size(kDesignW, kDesignH);
    LNode p = screenPanel("Panel_1");
    LNode s = Sprite("Sprite_2", "CSBs/Common/panelM.png", 400, 640);
    s.add(closeButton("Button_3", 590, 570));
    s.add(Sprite("slot1", "CSBs/Common/slot.png", 170, 330));
    s.add(Node("Node_1", 170, 330));
    s.add(Sprite("slot3", "CSBs/Common/slot.png", 470, 330));
    s.add(Node("Node_3", 470, 330));
    s.add(label("one", "1 booster", 26, 170, 235));
    s.add(label("three", "3 boosters", 26, 470, 235));
    LNode b1 = pill("Button_1", "orange", 170, 130, "", 30);
    b1.add(Sprite("AV", "CSBs/Common/AV.png", 60, 58).visible(false));
    b1.add(Sprite("coin", "Coin.png", 40, 58).scale(0.5));
    s.add(std::move(b1.scale(0.8)));
    LNode b2 = pill("Button_2", "green", 470, 130, "", 30);
    b2.add(Sprite("coin", "Coin.png", 40, 58).scale(0.5));
    s.add(std::move(b2.scale(0.8)));
    p.add(std::move(s));
    p.add(Sprite("caidai", "CSBs/Common/ribbon.png", 400, 930));
    l.root.add(std::move(p));
    dialogMotion(l.timeline, "Panel_1", 60, 70, 110, 115, 140, "Panel_1/caidai");
    return l;
}

} // namespace

void levelLayouts(std::vector<Layout>& out)
{
    out.push_back(startLayer());
    out.push_back(targetBanner("CSBs/tagetBirdLayer.csb", false));
    out.push_back(targetBanner("CSBs/targetWaterLayer.csb", true));
    out.push_back(winLayer());
    out.push_back(outOfMoves());
    out.push_back(levelLost());
    out.push_back(buyProp());
}

} // namespace contentgen
