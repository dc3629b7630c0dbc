// Dialogs around the map: lives, tasks, spin, daily reward, advert offers,
// shop, settings, rating and the social-network results.
#include "tools/contentgen/LayoutKit.h"

#include <cstdio>

namespace contentgen {

namespace {

// Starts a layout as wide as the design, with a root called "Layer" and an empty timeline. Dialogs
// use the full height; a list row passes its own. The path is taken as it is and becomes the
// output file's name.
Layout make(const std::string& path, double h = kDesignH)
{
    Layout l{path, Node("Layer"), {}};
    l.root.size(kDesignW, h);
    return l;
}

// The dialog is built from the inside out: each button gets its pictures first and is then moved
// into its parent, because add takes a finished child.
Layout lives()
{
    Layout l = make("CSBs/Maishengming.csb");
    LNode p = screenPanel("Panel_1");
    p.add(card("CSBs/Common/panelL.png", 700, ""));
    p.add(ribbonTitle("ribbon", 400, 1075, "More lives"));
    // scale returns a reference to the temporary sprite, which lives until the end of the
    // statement, so add can still copy it.
    p.add(Sprite("heart", "CSBs/LevelButtons/heart.png", 400, 960).scale(1.5));
    p.add(closeButton("Button_1", 690, 1080));
    LNode video = pill("Button_6", "pink", 400, 820, "   +1 life", 36);
    video.add(Sprite("guang", "CSBs/Common/glow.png", 150, 52).scale(1.4).opacity(120).z(-1));
    video.add(Sprite("AV", "CSBs/Common/AV.png", 40, 58));
    p.add(std::move(video));
    // The children use the inner card's own coordinates: one offer stands in the column at x 145,
    // the other at x 415, each with a label, a picture and a price button.
    LNode s = Sprite("stepmain_1", "CSBs/Common/innerCard.png", 400, 530);
    s.add(label("five", "5 lives", 30, 145, 340));
    s.add(Sprite("hearts", "CSBs/LevelButtons/heart.png", 145, 240));
    LNode b8 = pill("Button_8", "green", 145, 110, "   250", 44);
    b8.add(Sprite("coin", "Coin.png", 90, 56).scale(0.6));
    // scale returns a reference to b8, so the move passes the button with its coin on without
    // copying the subtree.
    s.add(std::move(b8.scale(0.75)));
    s.add(label("unlimited", "2 hours unlimited", 28, 415, 340));
    s.add(Sprite("infinite", "CSBs/LifeRecouse/unlimited.png", 415, 240));
    LNode b80 = pill("Button_8_0", "orange", 415, 110, "   400", 44);
    b80.add(Sprite("coin", "Coin.png", 90, 56).scale(0.6));
    s.add(std::move(b80.scale(0.75)));
    p.add(std::move(s));
    l.root.add(std::move(p));
    // Opens over 0 to 95, with the pop done by 30, pulses the heart from 120 to 200 and closes
    // from 210 to 235.
    dialogMotion(l.timeline, "Panel_1", 95, 120, 200, 210, 235, "Panel_1/heart");
    // Runs over the same frames as the idle range. The path lists the names from the root's child
    // downwards, so renaming Panel_1, Button_6 or guang means changing it here too.
    l.timeline.spin("Panel_1/Button_6/guang", 120, 200, 180);
    return l;
}

// The background is a panel of its own beside Panel_1, so it can fade in place while the list
// slides over it.
Layout tasks()
{
    Layout l = make("CSBs/Renwu.csb");
    LNode bg = Panel("Panel_0", kDesignW, kDesignH);
    bg.set("bgColor", J::rgb(255, 232, 190)).set("bgOpacity", 255);
    // The divider and the advert frame take the bottom of the screen when a
    // native advert shows under the list.
    bg.add(Sprite("fenjie", "CSBs/Common/divider.png", 400, 304));
    l.root.add(std::move(bg));
    LNode p = screenPanel("Panel_1");
    LNode ribbon = Sprite("caidai", "CSBs/Common/ribbon.png", 400, 1200);
    ribbon.add(Sprite("ShopTitle_14", "CSBs/Common/tasksTitle.png", 280, 70));
    p.add(std::move(ribbon));
    p.add(Sprite("ShopBan_16_2", "CSBs/Common/adFrame.png", 400, 150));
    p.add(closeButton("Button_1", 730, 1210));
    l.root.add(std::move(p));
    Timeline& t = l.timeline;
    // At y 1900 the panel's lower edge is at 1900 - 640 = 1260. Its lowest child, 150 above that
    // edge, is then centred at 1410, beyond the 1280 of the screen.
    t.key("Panel_1", "position", 0, J::pair(400, 1900), "backOut");
    // Full position is reached at 30 and held with "constant" until 60, the frame that ends "open"
    // and begins "close".
    t.key("Panel_1", "position", 30, J::pair(400, 640), "constant");
    t.fadeIn("Panel_0", 0, 20);
    t.range("open", 0, 60);
    t.key("Panel_1", "position", 60, J::pair(400, 640), "backIn");
    t.key("Panel_1", "position", 85, J::pair(400, 1900));
    // Starts five frames after the slide and ends with it at 85.
    t.fadeOut("Panel_0", 65, 85);
    t.range("close", 60, 85);
    return l;
}

// One row of the task list, 226 high instead of a full screen.
Layout taskRow()
{
    Layout l = make("CSBs/Renwu_2.csb", 226);
    LNode row = Sprite("ShopBan_16", "CSBs/Common/row.png", 0, 0);
    LNode reward = Sprite("shopC_19", "CSBs/Common/slot.png", 95, 108);
    reward.add(Sprite("guang_1", "CSBs/Common/glow.png", 70, 70).scale(0.9).z(-1));
    row.add(std::move(reward));
    LNode bar = Loading("LoadingBar_2", "CSBs/Common/bar.png", 350, 62, 0);
    bar.add(BmText("BitmapFontLabel_1", "0/0", "CSBs/CommonRecouse/fonttt.fnt", 180, 20).scale(0.45));
    // Added before the bar at the same point, so it comes first among the children and the bar
    // follows it.
    row.add(Sprite("barBg", "CSBs/Common/barBg.png", 350, 62));
    row.add(std::move(bar));
    // The layout's own picture is the claim button; an unfinished task
    // shows "Go" instead.
    row.add(Button("Button_11_0", "CSBs/Renwu/Get.png", 600, 80));
    // The game puts the reward icon at scale 0.25 and the text at 0.5 into
    // these holders; the holders make both readable on the row.
    row.add(Node("Node_1", 575, 160).scale(2.2));
    row.add(Node("Node_1_0", 330, 150).scale(1.9));
    row.add(BmText("BitmapFontLabel_2", "*5", "CSBs/CommonRecouse/fonttt.fnt", 640, 160).scale(0.55));
    l.root.add(std::move(row));
    Timeline& t = l.timeline;
    // Starts at 0.6 rather than 0.2, a milder pop: opaque at frame 8 and full size at 16.
    t.popIn("ShopBan_16", 0, 24, 0.6);
    // Stretches the duration from 24 to 30 with the row at rest.
    t.key("ShopBan_16", "scale", 30, J::pair(1.0, 1.0));
    return l;
}

// The timeline stays empty, so the file gets no "timeline" entry.
Layout winCard()
{
    Layout l = make("CSBs/RenwuShengLi.csb", 226);
    // Replaces the 800 wide size that make has set. The card's picture sits at the middle, (133,
    // 113).
    l.root.size(266, 226);
    l.root.add(Sprite("ban", "CSBs/Common/card.png", 133, 113));
    l.root.add(Sprite("guang_4", "CSBs/Common/glow.png", 70, 170).scale(0.6));
    l.root.add(Sprite("guang_2", "CSBs/Common/glow.png", 200, 170).scale(0.4));
    l.root.add(Sprite("barBg", "CSBs/Common/barBg.png", 133, 72).scale(0.6, 0.7));
    l.root.add(Loading("LoadingBar_1", "CSBs/Common/bar.png", 133, 72, 0).scale(0.6, 0.7));
    l.root.add(BmText("BitmapFontLabel_1", "0/0", "CSBs/CommonRecouse/fonttt.fnt", 133, 72).scale(0.4));
    // The claim button; the game hides it while the task is unfinished.
    l.root.add(Button("Button_1", "CSBs/Renwu/Get.png", 133, 32).scale(0.55));
    // Corner tags: dai1 marks a daily task, dai2 an achievement.
    l.root.add(Sprite("dai1", "CSBs/Common/tag.png", 26, 196).scale(0.45));
    // The negative x scale mirrors the tag. 240 is 266 - 26, so the two tags stand equally far
    // from the card's sides.
    l.root.add(Sprite("dai2", "CSBs/Common/tag.png", 240, 196).scale(-0.45, 0.45));
    return l;
}

// Three clipped reels in front of the machine, a spin button and a result text that starts hidden
// and empty. The timeline has an opening and an idle range but no closing one.
Layout slotMachine()
{
    Layout l = make("CSBs/Laohuji.csb");
    LNode p = screenPanel("Panel_1");
    p.add(Sprite("machine", "CSBs/Common/slotMachine.png", 400, 660).z(-1));
    p.add(ribbonTitle("ribbon", 400, 1035, "Lucky spin"));
    for (int i = 0; i < 3; ++i) {
        // Each reel shows the symbol centred 120 points above its bottom edge.
        LNode reel = Panel("Panel_" + std::to_string(i + 2), 120, 240);
        reel.set("clip", true).set("bgColor", J::rgb(255, 255, 255)).set("bgOpacity", 255);
        // The names run from Panel_2 to Panel_4 and the centres are at x 250, 400 and 550, evenly
        // about the middle of the design.
        reel.anchor(0.5, 0.5).pos(250 + i * 150, 670);
        p.add(std::move(reel));
    }
    // Grey while the free spin is still counting down.
    LNode spinButton = pill("Button_1", "green", 400, 420, "Spin", 48);
    spinButton.set("disabled", fileRef("CSBs/Common/btn_grey.png"));
    // Button records only its normal picture, so the one for the disabled state has to be recorded
    // by hand.
    spinButton.useFile("CSBs/Common/btn_grey.png");
    p.add(std::move(spinButton));
    p.add(closeButton("Button_5", 690, 1040));
    p.add(BmText("BitmapFontLabel_1", "", "CSBs/CommonRecouse/fonttt.fnt", 400, 330).scale(0.6).visible(false));
    l.root.add(std::move(p));
    Timeline& t = l.timeline;
    t.popIn("Panel_1", 0, 15);
    t.range("open", 0, 15);
    // The event sits on the frame where "open" ends and "idle" begins.
    t.event(15, "enter");
    t.pulse("Panel_1/Button_1", 15, 130, 0.06);
    t.range("idle", 15, 130);
    return l;
}

// There is no screen panel here: the card and both buttons hang directly under the root, so each
// has its own pop and its target path is a bare name.
Layout noGift()
{
    Layout l = make("CSBs/no_gift.csb");
    // Narrower than the design, so the middle is x 360 and not 400.
    l.root.size(720, kDesignH);
    LNode c = Sprite("card", "CSBs/Common/panelS.png", 360, 640);
    c.add(label("text", "No prize this time. Watch a video for another spin?", 30, 290, 300, 460, 120));
    l.root.add(std::move(c));
    LNode again = pill("Button_2", "pink", 360, 510, "    Spin again", 34);
    again.add(Sprite("guang_6", "CSBs/Common/glow.png", 150, 52).scale(1.3).opacity(130).z(-1));
    again.add(Sprite("AV", "CSBs/Common/AV.png", 40, 58));
    l.root.add(std::move(again));
    l.root.add(closeButton("Button_3", 620, 850));
    Timeline& t = l.timeline;
    t.popIn("card", 0, 25);
    // The pops are staggered, starting at 0, 8 and 10. The close button finishes last, at 37,
    // which is why the range ends there.
    t.popIn("Button_2", 8, 33);
    t.popIn("Button_3", 10, 37);
    t.range("open", 0, 37);
    return l;
}

// Both coin pictures stand at the same point under different names, so each can be addressed
// separately.
Layout spinVideo()
{
    Layout l = make("CSBs/Choujiangshiping.csb");
    LNode p = screenPanel("Panel_1");
    p.touch(true);
    p.add(card("CSBs/Common/panelS.png", 640, ""));
    p.add(ribbonTitle("ribbon", 400, 860, "Bonus coins"));
    LNode c1 = Sprite("salex500_13", "CSBs/Common/coins15.png", 400, 700);
    p.add(std::move(c1));
    p.add(Sprite("salex750_14", "CSBs/Common/coins30.png", 400, 700));
    LNode b = pill("Button_1", "pink", 400, 530, "Watch", 40);
    b.add(Sprite("AV", "CSBs/Common/AV.png", 40, 58));
    p.add(std::move(b));
    l.root.add(std::move(p));
    // The ranges meet without a gap: open ends and idle starts at 40, idle ends and close starts
    // at 180.
    dialogMotion(l.timeline, "Panel_1", 40, 40, 180, 180, 205, "Panel_1/Button_1");
    return l;
}

// Builds seven slots with a mark over each, then one claim motion per day on a single long
// timeline. The names day1 to day7 tie the nodes to the timeline targets, so both loops have to
// agree on them.
Layout daily()
{
    Layout l = make("CSBs/DailyScene.csb");
    LNode p = screenPanel("Panel_1");
    p.add(card("CSBs/Common/panelL.png", 680, ""));
    p.add(ribbonTitle("ribbon", 400, 1055, "Daily reward"));
    p.add(closeButton("Button_1", 690, 1060));
    // Placed at the origin, so the slots and marks can use the panel's coordinates.
    LNode days = Node("stepmain_1", 0, 0);
    // Both arrays are indexed by d - 1 and need one entry for each of the seven days.
    const char* rewards[7] = {"Coin.png", "Coin.png", "colorBall.png", "Bomb.png", "Vine.png", "colorBall.png", "Bomb.png"};
    const char* amounts[7] = {"5", "10", "1", "1", "1", "1 + 5", "1 + 5"};
    // Each day is a slot with its reward; "day%d" is the mark laid over the
    // slot of a day taken in this cycle (the game hides the marks of the
    // days still to come), and its "done" tick is stamped by the claim.
    for (int d = 1; d <= 7; ++d) {
        // Days 1 to 4 stand at x 160, 320, 480 and 640; days 5 to 7 form a second row at 240, 400
        // and 560, also centred on 400.
        double x = d <= 4 ? 160 + (d - 1) * 160 : 240 + (d - 5) * 160;
        double y = d <= 4 ? 820 : 580;
        LNode slot = Sprite("slot" + std::to_string(d), "CSBs/Common/slot.png", x, y);
        slot.add(Sprite("reward", rewards[d - 1], 70, 80).scale(0.8));
        slot.add(label("amount", amounts[d - 1], 26, 70, 28));
        slot.add(label("title", "Day " + std::to_string(d), 26, 70, 162));
        days.add(std::move(slot));
        // The mark is a sibling of the slot, not its child, so scaling it in the claim motion
        // leaves the slot and its reward still.
        LNode mark = Node("day" + std::to_string(d), x, y);
        mark.add(Sprite("ring", "CSBs/Common/dayRing.png", 0, 0));
        mark.add(Sprite("done", "CSBs/Common/check.png", 40, 40).visible(false));
        days.add(std::move(mark));
    }
    p.add(std::move(days));
    p.add(label("text", "Come back every day for a bigger reward!", 28, 400, 400, 500, 70));
    l.root.add(std::move(p));
    Timeline& t = l.timeline;
    t.popIn("Panel_1", 0, 30);
    t.key("Panel_1", "scale", 75, J::pair(1.0, 1.0));
    t.range("open", 0, 75);
    // Claiming day w plays 80 + 60w .. 120 + 60w: its mark stamps a tick;
    // 140 + 60w shows the claimed state of the days so far.
    for (int w = 0; w < 7; ++w) {
        std::string done = "Panel_1/stepmain_1/day" + std::to_string(w + 1) + "/done";
        std::string day = "Panel_1/stepmain_1/day" + std::to_string(w + 1);
        // Day 1 starts at frame 80 and day 7 at 440, so the last claim ends at 480, before the
        // close at 500.
        int s = 80 + 60 * w;
        // Each tick is hidden from frame 0 and visible from s + 10, with no later key to hide it.
        // That is why a frame further on shows the ticks of all the earlier days as well.
        t.key(done, "visible", 0, false);
        t.key(done, "visible", s + 10, true);
        // The tick appears at three times its size and shrinks to normal within 20 frames, while
        // the mark itself swells to 1.2 and back over the whole 40.
        t.key(done, "scale", s + 10, J::pair(3.0, 3.0), "backOut");
        t.key(done, "scale", s + 30, J::pair(1.0, 1.0));
        t.key(day, "scale", s, J::pair(1.0, 1.0), "sineInOut");
        t.key(day, "scale", s + 20, J::pair(1.2, 1.2), "sineInOut");
        t.key(day, "scale", s + 40, J::pair(1.0, 1.0));
        t.range("claim" + std::to_string(w), s, s + 40);
    }
    t.key("Panel_1", "scale", 500, J::pair(1.0, 1.0));
    // Writes its own scale key on frame 500 over the one just set, now with an ease. Opacity holds
    // until 511 and reaches 0 at 522.
    t.popOut("Panel_1", 500, 522);
    t.range("close", 500, 522);
    return l;
}

// The picture, text and ribbon are children of the card sprite and use its coordinates; the
// buttons belong to the panel. The ribbon at x 320 is therefore not at 320 on the screen.
Layout advertOffer()
{
    Layout l = make("CSBs/Guanggao.csb");
    LNode p = screenPanel("Panel_1");
    LNode zhi = Sprite("zhi", "CSBs/Common/panelM.png", 400, 640);
    zhi.add(Sprite("ss", "CSBs/Common/promo.png", 320, 365).scale(0.9));
    zhi.add(label("c", "Play more bubble games from our studio!", 28, 320, 185, 460, 70));
    zhi.add(ribbonTitle("top", 320, 610, "Try this!"));
    p.add(std::move(zhi));
    p.add(pill("Button_3", "green", 400, 405, "Get it", 40));
    p.add(closeButton("guanbi", 680, 920));
    l.root.add(std::move(p));
    // No idle target is given, so "idle" is just a named range from 55 to 80 without keys of its
    // own.
    dialogMotion(l.timeline, "Panel_1", 55, 55, 80, 80, 100);
    return l;
}

Layout videoOffer()
{
    Layout l = make("CSBs/Guanggao_video.csb");
    LNode p = screenPanel("Panel_1");
    p.add(card("CSBs/Common/panelS.png", 640, ""));
    p.add(ribbonTitle("ribbon", 400, 860, "Free coins"));
    p.add(Sprite("coins", "CSBs/Common/coins5.png", 400, 700));
    p.add(label("text", "Watch a short video for 5 coins", 28, 400, 600));
    LNode b = pill("Button_1", "pink", 400, 500, "Watch", 40);
    b.add(Sprite("AV", "CSBs/Common/AV.png", 40, 58));
    p.add(std::move(b));
    p.add(closeButton("guanbi", 660, 860));
    l.root.add(std::move(p));
    // The watch button pulses during idle, peaking at frame 67, as (55 + 80) / 2 is cut to a whole
    // number.
    dialogMotion(l.timeline, "Panel_1", 55, 55, 80, 80, 100, "Panel_1/Button_1");
    return l;
}

Layout shop()
{
    Layout l = make("CSBs/ShopLayer.csb");
    LNode p = screenPanel("Panel_1");
    p.add(Sprite("row", "CSBs/Common/row.png", 400, 700));
    p.add(Sprite("coins", "CSBs/Common/coins5.png", 200, 700));
    p.add(label("text", "5 coins for a video", 30, 420, 740));
    LNode video = Button("Button_2", "FREE.png", 520, 670);
    video.add(Sprite("vedio", "CSBs/Common/AV.png", 50, 50));
    p.add(std::move(video));
    p.add(closeButton("Button_1", 720, 1080));
    l.root.add(std::move(p));
    Timeline& t = l.timeline;
    t.key("Panel_1", "position", 0, J::pair(400, 1900), "backOut");
    t.key("Panel_1", "position", 30, J::pair(400, 640), "constant");
    // Both opening ranges play the same slide, which is over by frame 30, and differ only in how
    // long they rest afterwards.
    t.range("open", 0, 40);
    t.range("openNative", 0, 60);
    t.key("Panel_1", "position", 60, J::pair(400, 640), "backIn");
    t.key("Panel_1", "position", 85, J::pair(400, 1900));
    // Starts 20 frames before the panel moves: the key on 30 holds it in place until 60, and the
    // slide runs from there to 85.
    t.range("close", 40, 85);
    return l;
}

Layout settings()
{
    // The column stands 154 wide at the origin: in a level the dialog keeps
    // it there, above the settings button in the bottom-left corner; the map
    // moves it to (W - 154, 30), above its own button in the other corner.
    Layout l{"CSBs/setLayer.csb", Node("Layer"), {}};
    // The root is only as large as the column, so make, which always sets the design's width, is
    // not used.
    l.root.size(154, 540);
    LNode p = Sprite("Panel_2", "CSBs/Common/settingsPanel.png", 77, 100);
    // Anchored at the middle of its lower edge, so the scale keys make the panel grow upwards from
    // y 100 and shrink back to it.
    p.anchor(0.5, 0);
    p.add(Button("Button_10_0", "CSBs/SetResouce/setMusic.png", 70, 330));
    p.add(Button("Button_10_1", "CSBs/SetResouce/setSound.png", 70, 215));
    p.add(Button("Button_10", "CSBs/Common/btnHome.png", 70, 95).scale(0.8));
    p.add(closeButton("Button_1", 118, 410).scale(0.6));
    l.root.add(std::move(p));
    Timeline& t = l.timeline;
    t.key("Panel_2", "scale", 0, J::pair(0.0, 0.0), "backOut");
    t.key("Panel_2", "scale", 24, J::pair(1.0, 1.0));
    // Repeats full size so the panel rests until "open" ends at 45; the key on 60 does the same up
    // to the start of the close.
    t.key("Panel_2", "scale", 45, J::pair(1.0, 1.0));
    t.range("open", 0, 45);
    t.key("Panel_2", "scale", 60, J::pair(1.0, 1.0), "backIn");
    t.key("Panel_2", "scale", 75, J::pair(0.0, 0.0));
    t.range("close", 60, 75);
    return l;
}

Layout rating()
{
    Layout l = make("CSBs/pinxing.csb");
    LNode p = screenPanel("Panel_1");
    p.add(card("CSBs/Common/panelS.png", 640, ""));
    p.add(ribbonTitle("ribbon", 400, 860, "Like the game?"));
    // Five stars 80 apart from x 240 to 560, centred on 400. Their names, star0 to star4, are used
    // again as pulse targets below.
    for (int i = 0; i < 5; ++i)
        p.add(Sprite("star" + std::to_string(i), "CSBs/levelButtons/star.png", 240 + i * 80, 700).scale(1.4));
    p.add(label("text", "Tell us with a rating!", 30, 400, 610));
    p.add(pill("Button_4", "green", 400, 500, "Rate", 40));
    p.add(closeButton("Button_1", 660, 860));
    l.root.add(std::move(p));
    // Idle runs from 250 to 490 without a target, because the stars get their own pulses.
    dialogMotion(l.timeline, "Panel_1", 100, 250, 490, 495, 518);
    for (int i = 0; i < 5; ++i) {
        // The stars pulse one after another, each starting where the one before ends: star0 over
        // 250 to 290, star4 over 410 to 450. The last 40 idle frames are a pause.
        int s = 250 + i * 40;
        l.timeline.pulse("Panel_1/star" + std::to_string(i), s, s + 40, 0.25);
    }
    return l;
}

// Builds both results from one tree; the flag picks the path, the texts, the button colour and the
// motion.
Layout facebook(bool success)
{
    Layout l = make(success ? "CSBs/Facebook-successful.csb" : "CSBs/Facebook-failed.csb");
    LNode p = screenPanel("Panel_1");
    p.add(closeButton("guanbi", 660, 860));
    LNode zhi = Sprite("zhi", "CSBs/Common/panelS.png", 400, 640);
    zhi.add(ribbonTitle("ribbon", 290, 420, success ? "Logged in!" : "Login failed"));
    zhi.add(label("text", success ? "Your progress is now saved with your account." : "Please check the connection and try again.",
                  30, 290, 250, 460, 110));
    zhi.add(pill("continue", success ? "green" : "blue", 290, 100, "Continue", 40));
    p.add(std::move(zhi));
    l.root.add(std::move(p));
    // Success has an idle pulse and a close. Failure passes zeros, so both checks in dialogMotion
    // fail and the timeline holds only "open", from 0 to 55.
    if (success)
        dialogMotion(l.timeline, "Panel_1", 55, 55, 266, 266, 310, "Panel_1/zhi/continue");
    else
        dialogMotion(l.timeline, "Panel_1", 55, 0, 0, 0, 0);
    return l;
}

} // namespace

// Appends to the list without clearing it, so the groups can be collected one after another. The
// order here is the order in which the files are emitted.
void dialogLayouts(std::vector<Layout>& out)
{
    out.push_back(lives());
    out.push_back(tasks());
    out.push_back(taskRow());
    out.push_back(winCard());
    out.push_back(slotMachine());
    out.push_back(noGift());
    out.push_back(spinVideo());
    out.push_back(daily());
    out.push_back(advertOffer());
    out.push_back(videoOffer());
    out.push_back(shop());
    out.push_back(settings());
    out.push_back(rating());
    out.push_back(facebook(false));
    out.push_back(facebook(true));
}

// Adds a single job for all layouts. The trees are built when the job runs, not when it is added,
// and every group is collected before the first layout is emitted.
void layoutJobs(std::vector<Job>& jobs)
{
    jobs.push_back([](Output& out) {
        std::vector<Layout> all;
        levelLayouts(all);
        guideLayouts(all);
        mapLayouts(all);
        dialogLayouts(all);
        for (const auto& l : all)
            emitLayout(out, l);
    });
}

} // namespace contentgen
