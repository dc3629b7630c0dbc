// Layouts of the level map and the title: the seven map sections, the level
// buttons, the map's interface, the clouds, the curtains and the title screen.
#include "tools/contentgen/LayoutKit.h"
#include "tools/contentgen/MapSections.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace contentgen {

namespace {

// Produces the layouts of the map screens, with mapLayouts at the end appending them to the
// caller's list in a fixed order. Map sections are driven by data: mapSection takes a MapSection
// record, asks levelPathPoint where the road runs, and places decorations and level placeholders
// along it. The other builders hold their coordinates in the code, and levelButton and curtain
// serve several layouts through a flag. A builder fills the node tree first, then keys a timeline
// by node name or path, so names and repeated positions must agree between the two halves.
std::string fmt(const char* f, int n)
{
    // The format must take exactly one int. A result over 63 characters would be cut short, not
    // overrun the buffer; the longest name made here, "levelsMainUnlock_123_39", has 23.
    char buf[64];
    std::snprintf(buf, sizeof buf, f, n);
    return buf;
}

// Decoration names per section, in the order they are placed.
std::vector<std::string> decorationNames(int n, size_t count)
{
    // The count is used for sections other than 4 and 5, which have fixed lists of 26 and 35 names
    // whatever the caller asks for.
    std::vector<std::string> names;
    if (n == 1) {
        for (size_t i = 0; i < count; ++i)
            names.push_back(fmt("thing%d", static_cast<int>(i)));
    } else if (n == 4) {
        for (int i = 0; i <= 25; ++i)
            names.push_back(fmt("Sprite_%d", i));
    } else if (n == 5) {
        // Stops at Sprite_34 because mapSection gives the name Sprite_35 to a piece of water in
        // this section.
        for (int i = 0; i <= 34; ++i)
            names.push_back(fmt("Sprite_%d", i));
    } else {
        // Sections 6 and 7 number from 1, the remaining ones here from 0.
        int first = (n == 6 || n == 7) ? 1 : 0;
        for (size_t i = 0; i < count; ++i)
            names.push_back(fmt("Sprite_%d", first + static_cast<int>(i)));
    }
    return names;
}

// Places things from s at computed positions, with no randomness in this code, so the same record
// and road give the same layout on each run.
Layout mapSection(const MapSection& s)
{
    Layout l{s.layout, Node("Layer"), {}};
    l.root.size(kMapWidth, kMapHeight);
    int n = s.number;
    // The background part is a node of no width at the layout's origin: the
    // map moves it into its own container at the section's place and gives
    // it the anchor (0.5, 0), which then moves nothing. Its picture is twice
    // the layout's width, so the wider far end of the tilted view is covered.
    // The sea's water shader runs on section 4's "map4" picture.
    LNode bg = Node(s.backgroundChild, 0, 0);
    bg.size(0, kMapHeight);
    bg.add(Sprite(n == 4 ? "map4" : "picture", s.background, 400, 0).anchor(0.5, 0).scale(2));
    l.root.add(std::move(bg));
    std::string cloud = "CSBs/Common/mapCloud.png";
    // Clouds 1 and 2 sit near the top edge and 3 and 4 near the bottom, so section 1 has none at
    // its lower end.
    int clouds = n == 1 ? 2 : 4;
    for (int i = 1; i <= clouds; ++i) {
        double y = i <= 2 ? 3700 : 140;
        l.root.add(Sprite(fmt("yun%d", i), cloud, 400, y).scale(i % 2 ? 1.0 : -1.0, 1.0).z(5));
    }
    // Decorations beside the road, alternating sides.
    std::vector<std::string> names = decorationNames(n, std::min<size_t>(s.decorations.size() * 2, 40));
    // Used as a divisor below, so it must not be zero when there are names. Sections 4 and 5
    // always have names and therefore need at least one decoration picture.
    const size_t kinds = s.decorations.size();
    // With 5 pictures the step of 7 picks 3, 0, 2, 4, 1 and then repeats.
    for (size_t k = 0; k < names.size(); ++k) {
        // Step through the pictures so neighbours differ, and keep them off
        // the road: on alternate sides, flipped when the road is too close.
        const MapPicture& pic = s.decorations[(k * 7 + 3) % kinds];
        // Centres each decoration in an equal slice of the heights 150 to 3600. With 10 names a
        // slice is 345 high, so the first stands at 322.5 and the last at 3427.5.
        double y = 150 + (k + 0.5) * (3450.0 / names.size());
        double rx, ry;
        // Estimates which of the 40 levels lies nearest this height, taking the road to climb
        // evenly from 260 to 3560. A height of 1910 gives 19.5, plus 0.5 for rounding, so level
        // 20. The clamp keeps the index within 0 to 39.
        levelPathPoint(n, std::clamp(static_cast<int>((y - 260) / 3300 * 39 + 0.5), 0, 39), rx, ry);
        double side = k % 2 ? 1 : -1;
        // The distance from the road varies from 190 to 279 without random numbers: k = 0, 1, 2, 3
        // give 190, 227, 264, 211.
        double x = rx + side * (190 + (k * 37) % 90);
        // For example, with the road at 200 and a distance of 190 to the left, x would be 10, so
        // the decoration goes to 390 on the right.
        if (x < 70 || x > 730) {
            side = -side;
            x = rx + side * (190 + (k * 37) % 90);
        }
        // After a flip a road point between 0 and 800 already gives an x in range, so this only
        // acts when the road itself leaves the map.
        x = std::clamp(x, 70.0, 730.0);
        l.root.add(Sprite(names[k], pic.path, x, y).anchor(0.5, 0.1));
    }
    // These clouds alternate between x 150 and 650 and climb from 300 to 3100 in steps of 560.
    if (n == 2)
        for (int i = 19; i <= 24; ++i)
            l.root.add(Sprite(fmt("Cloud_%d", i), "CSBs/Map2Recouse/Cloud.png", (i % 2 ? 150 : 650), 300 + (i - 19) * 560).opacity(200));
    if (n == 6 || n == 7)
        for (int i = 0; i < 8; ++i)
            l.root.add(Sprite(fmt("Sprite_0_%d", i), n == 6 ? "CSBs/Map6Recouse/yinhuo.png" : "CSBs/Map7Recouse/yan.png",
                              120 + (i % 2) * 560, 400 + i * 420).opacity(170));
    // Water beside the road.
    if (!s.water.empty()) {
        // Section 6 spells these names without the underscore. The pulse near the end of this
        // function makes the same choice and must stay in step.
        std::string a = n == 6 ? "shui1" : "shui_1", b = n == 6 ? "shui2" : "shui_2";
        l.root.add(Sprite(a, s.water, 150, 1250).z(1));
        l.root.add(Sprite(b, s.water, 650, 2650).z(1));
        if (n == 5)
            l.root.add(Sprite("Sprite_35", s.water, 640, 900).z(1));
    }
    // Placeholders of the 40 level buttons; the game swaps its own buttons in.
    for (int i = 0; i < 40; ++i) {
        double x, y;
        levelPathPoint(n, i, x, y);
        // Lowers only the placeholders in sections 1 to 4; the decorations above were measured
        // from the unshifted road.
        if (n <= 4)
            y -= 40;
        std::string name;
        // The naming scheme differs by section, and section 3 also counts backwards: the first
        // point on the road is level_39 and the last is level_0.
        switch (n) {
        case 1: name = fmt("Button_1_%d", i); break;
        case 2: name = fmt("levelsMain_26_%d", i); break;
        case 3: name = fmt("level_%d", 39 - i); break;
        default: name = fmt("levelsMainUnlock_123_%d", i); break;
        }
        // Fully transparent, so the placeholder carries a name and a position without being seen.
        l.root.add(Sprite(name, "CSBs/LevelButtons/levelsMain.png", x, y).opacity(0));
    }
    Timeline& t = l.timeline;
    for (int i = 1; i <= clouds; ++i) {
        double y = i <= 2 ? 3700 : 140;
        // Paired clouds start at the same point, and the opposite sign makes them drift apart and
        // come back together.
        t.bob(fmt("yun%d", i), 400, y, 0, 240, i % 2 ? 10 : -10);
    }
    if (!s.water.empty())
        t.pulse(n == 6 ? "shui1" : "shui_1", 0, 240, 0.03);
    t.range("loop", 0, 240);
    return l;
}

// Builds a level button whose timeline holds several separate animations one after another. Both
// kinds have the same range names, so either can be asked for any of them.
Layout levelButton(const std::string& path, bool current)
{
    Layout l{path, Node("Layer"), {}};
    LNode b = Button("Button_40", "CSBs/LevelButtons/levelsMain.png", 0, 55);
    b.set("swallow", false);
    b.add(BmText("BitmapFontLabel_1", "1", "CSBs/CommonRecouse/font.fnt", 55, 58).scale(0.8));
    b.add(Sprite("starNone_38", "CSBs/levelButtons/starNone.png", 22, 14).rotation(-15));
    b.add(Sprite("starNone_39", "CSBs/levelButtons/starNone.png", 55, 4));
    b.add(Sprite("starNone_40", "CSBs/levelButtons/starNone.png", 88, 14).rotation(15));
    // The feather exists in both kinds and is merely hidden when not current, whereas the arrow is
    // created for the current level alone. That is why its bob below sits under the same test.
    b.add(Sprite("feather_37", "CSBs/Common/feather.png", 96, 100).visible(current));
    if (current)
        b.add(Sprite("arrow", "CSBs/Common/pageArrow.png", 55, 180).scale(0.6));
    l.root.add(std::move(b));
    Timeline& t = l.timeline;
    // A key's easing governs the stretch up to the next key, so "constant" holds full size.
    // Without it the button would shrink slowly towards the zero key at 250.
    t.key("Button_40", "scale", 0, J::pair(1.0, 1.0), "constant");
    if (current) {
        t.pulse("Button_40", 30, 90, 0.08);
        t.bob("Button_40/arrow", 55, 180, 30, 90, 18);
    }
    t.range("marker", 30, 90);
    // Jumps to nothing at 250 and grows back with an overshoot by 265, then holds until the next
    // animation.
    t.key("Button_40", "scale", 250, J::pair(0.0, 0.0), "backOut");
    t.key("Button_40", "scale", 265, J::pair(1.0, 1.0), "constant");
    t.range("appearMarker", 250, 265);
    t.key("Button_40", "scale", 280, J::pair(1.0, 1.0), "sineOut");
    t.key("Button_40", "scale", 287, J::pair(1.25, 1.25), "sineIn");
    t.key("Button_40", "scale", 295, J::pair(1.0, 1.0), "constant");
    // The flash peaks at 287 together with the swelling: less blue tints the button yellow, and
    // white gives the picture its own colours back.
    t.key("Button_40", "color", 280, J::rgb(255, 255, 255), "sineOut");
    t.key("Button_40", "color", 287, J::rgb(255, 255, 160), "sineIn");
    t.key("Button_40", "color", 295, J::rgb(255, 255, 255));
    t.range("completed", 280, 295);
    // The same growth from nothing as at 250, but over 25 frames instead of 15.
    t.key("Button_40", "scale", 300, J::pair(0.0, 0.0), "backOut");
    t.key("Button_40", "scale", 325, J::pair(1.0, 1.0));
    t.range("appear", 300, 325);
    return l;
}

// The three stars use the coordinates and tilts of the empty stars in levelButton, so changing one
// set means changing the other.
Layout starAction()
{
    Layout l{"CSBs/LevelStarAction.csb", Node("Layer"), {}};
    LNode n = Node("Node_1");
    n.add(Sprite("star_1_0", "CSBs/levelButtons/star.png", 22, 14).rotation(-15));
    n.add(Sprite("star_1_2", "CSBs/levelButtons/star.png", 55, 4));
    n.add(Sprite("star_1_1", "CSBs/levelButtons/star.png", 88, 14).rotation(15));
    l.root.add(std::move(n));
    Timeline& t = l.timeline;
    // Listed from left to right, the order in which they fall; the numbers in the names do not
    // follow that order.
    const char* stars[3] = {"Node_1/star_1_0", "Node_1/star_1_2", "Node_1/star_1_1"};
    const double xs[3] = {22, 55, 88}, ys[3] = {14, 4, 14};
    for (int i = 0; i < 3; ++i) {
        // Stars start falling at 45, 75 and 105, land 20 frames later and settle after 10 more, at
        // 75, 105 and 135. Those last frames are the ends of the three ranges below.
        int s = 45 + i * 30;
        t.key(stars[i], "position", 0, J::pair(xs[i], ys[i] + 260), "constant");
        t.key(stars[i], "position", s, J::pair(xs[i], ys[i] + 260), "quadIn");
        t.key(stars[i], "position", s + 20, J::pair(xs[i], ys[i]));
        t.key(stars[i], "scale", 0, J::pair(3.0, 3.0), "constant");
        t.key(stars[i], "scale", s, J::pair(3.0, 3.0), "quadIn");
        t.key(stars[i], "scale", s + 20, J::pair(1.3, 1.3), "backOut");
        t.key(stars[i], "scale", s + 30, J::pair(1.0, 1.0));
    }
    // All three ranges start at 0 and differ in where they stop. Stopping at 75 leaves the second
    // and third stars still waiting 260 above their places.
    t.range("one", 0, 75);
    t.range("two", 0, 105);
    t.range("three", 0, 135);
    return l;
}

// An empty badge or caption leaves that part out, and badgeLabel is read only when there is a
// badge.
LNode sideButton(const std::string& name, const std::string& image, double x, double y, const std::string& badge,
                 const std::string& badgeLabel, const std::string& caption)
{
    LNode b = Button(name, image, x, y);
    if (!badge.empty()) {
        LNode t = Sprite(badge, "CSBs/Common/badge.png", 92, 92);
        t.add(BmText(badgeLabel, "1", "CSBs/CommonRecouse/fonttt.fnt", 20, 20).scale(0.45));
        b.add(std::move(t));
    }
    if (!caption.empty())
        b.add(whiteLabel("caption", caption, 22, 55, 4));
    return b;
}

Layout mapUi()
{
    Layout l{"CSBs/LevelsSceneUI.csb", Node("Layer"), {}};
    l.root.size(kDesignW, kDesignH);
    LNode top = Node("Node_1");
    LNode coins = Sprite("popBg_1", "CSBs/levelButtons/popBg.png", 170, 1225);
    coins.add(Sprite("coin", "CSBs/levelButtons/coin.png", 20, 35).scale(0.75));
    coins.add(Button("Button_7", "CSBs/levelButtons/add.png", 205, 35));
    top.add(std::move(coins));
    LNode lives = Button("Button_4", "CSBs/levelButtons/popBg.png", 440, 1225);
    lives.add(Sprite("coin_22", "CSBs/levelButtons/heart.png", 20, 35).scale(0.8));
    top.add(std::move(lives));
    top.add(sideButton("Button_9", "CSBs/levelButtons/Candy_Dialy.png", 730, 1090, "tishi1", "BitmapFontLabel_1", "Tasks"));
    top.add(sideButton("Button_6", "CSBs/Common/btnTrophy.png", 730, 950, "tishi2", "BitmapFontLabel_3", "Goals"));
    top.add(sideButton("Button_11", "CSBs/Common/btnVideo.png", 730, 810, "tishi3", "BitmapFontLabel_4", "Free"));
    // Takes no badge or caption, because a clock plate with its own time label is added below
    // instead.
    LNode spin = sideButton("Button_8", "CSBs/levelButtons/show_spin_bg.png", 70, 1090, "", "", "");
    spin.add(Sprite("daojishi", "CSBs/Common/clockPlate.png", 60, -4));
    spin.add(BmText("BitmapFontLabel_2", "20:00", "CSBs/CommonRecouse/fonttt.fnt", 68, -4).scale(0.4));
    top.add(std::move(spin));
    top.add(sideButton("Button_10", "CSBs/Common/btnGift.png", 70, 950, "", "", "Gift"));
    l.root.add(std::move(top));
    // Attached to the root, not to Node_1, so it does not move with the group above.
    l.root.add(Button("Button_1", "CSBs/SetResouce/GameSet.png", 740, 60));
    Timeline& t = l.timeline;
    // The two buttons pulse in turn, 104 frames each, and together fill the idle range exactly.
    t.pulse("Node_1/Button_10", 200, 304, 0.08);
    t.pulse("Node_1/Button_11", 304, 408, 0.08);
    // The spin button has no track here: the map turns it itself once a
    // free spin is ready.
    t.range("idle", 200, 408);
    return l;
}

Layout cloudCover()
{
    // Clouds that close in over the screen (30..90) and part again (90..185).
    Layout l{"CSBs/LevelsScene_yun.csb", Node("Layer"), {}};
    l.root.size(kDesignW, kDesignH);
    // For each cloud, x0 is the parked place beyond the screen edge and x1 the place where it
    // covers; y and the scale s stay fixed.
    struct C { const char* name; double x0, y, x1, s; };
    const C clouds[6] = {{"yun_l1", -500, 1100, 220, 2.4}, {"yun_r1", 1300, 800, 580, 2.6}, {"yun_l2", -500, 450, 200, 2.6},
                         {"yun_r2", 1300, 150, 600, 2.4}, {"yun_l3", -600, 1350, 300, 2.2}, {"yun_r3", 1400, 1300, 500, 2.2}};
    // A white haze behind the clouds makes sure nothing shows through the
    // gaps while the screen is covered (frame 90).
    LNode haze = Panel("haze", kDesignW, kDesignH);
    // The panel's own fill is fully opaque and the node starts transparent, so the timeline needs
    // to drive only the node's opacity.
    haze.set("bgColor", J::rgb(255, 255, 255)).set("bgOpacity", 255).opacity(0);
    l.root.add(std::move(haze));
    for (const auto& c : clouds)
        l.root.add(Sprite(c.name, "CSBs/Common/mapCloud.png", c.x0, c.y).scale(c.s));
    Timeline& t = l.timeline;
    t.key("haze", "opacity", 0, 0, "constant");
    t.key("haze", "opacity", 55, 0, "sineIn");
    // The haze is full 5 frames before the clouds arrive and stays until 95, so it spans frame 90,
    // where one range hands over to the other.
    t.key("haze", "opacity", 85, 255, "constant");
    t.key("haze", "opacity", 95, 255, "sineOut");
    t.key("haze", "opacity", 130, 0);
    for (const auto& c : clouds) {
        t.key(c.name, "position", 0, J::pair(c.x0, c.y), "constant");
        t.key(c.name, "position", 30, J::pair(c.x0, c.y), "sineOut");
        t.key(c.name, "position", 90, J::pair(c.x1, c.y), "sineIn");
        t.key(c.name, "position", 185, J::pair(c.x0, c.y));
    }
    t.range("cover", 30, 90);
    t.range("part", 90, 185);
    return l;
}

// Both variants share one motion: two mirrored halves slide in from the sides, hold while closed
// and slide out again. Only picture, width, easing and frames differ.
Layout curtain(bool door)
{
    Layout l{door ? "CSBs/loadingLayer_men.csb" : "CSBs/loadingLayer.csb", Node("Layer"), {}};
    l.root.size(kDesignW, kDesignH);
    std::string pic = door ? "CSBs/Common/door.png" : "CSBs/Common/curtain.png";
    // How far each half's position lies from its screen edge, outside when open and inside when
    // closed. Closed doors stand at 200 and 600, closed curtains at 210 and 590.
    double half = door ? 200 : 210;
    l.root.add(Sprite("left", pic, -half, 640));
    l.root.add(Sprite("right", pic, 800 + half, 640).scale(-1, 1));
    Timeline& t = l.timeline;
    // The frames between closed and openA belong to no range; there the halves simply stay shut.
    int closed = door ? 28 : 55, openA = door ? 75 : 65, openB = door ? 87 : 80;
    t.key("left", "position", 0, J::pair(-half, 640), door ? "quadIn" : "sineOut");
    t.key("left", "position", closed, J::pair(half, 640), "constant");
    t.key("left", "position", openA, J::pair(half, 640), "sineIn");
    t.key("left", "position", openB, J::pair(-half, 640));
    t.key("right", "position", 0, J::pair(800 + half, 640), door ? "quadIn" : "sineOut");
    t.key("right", "position", closed, J::pair(800 - half, 640), "constant");
    t.key("right", "position", openA, J::pair(800 - half, 640), "sineIn");
    t.key("right", "position", openB, J::pair(800 + half, 640));
    t.range("close", 0, closed);
    t.range("open", openA, openB);
    return l;
}

Layout title()
{
    Layout l{"CSBs/MainScene.csb", Node("Layer"), {}};
    l.root.size(kDesignW, kDesignH);
    LNode p = Panel("Panel_1", kDesignW, kDesignH);
    p.add(Sprite("bg", "CSBs/Common/titleBg.png", 400, 0).anchor(0.5, 0));
    // Adding i to '1' yields an int, so the cast turns it back into a digit, giving PopColor1.png
    // to PopColor6.png.
    for (int i = 0; i < 6; ++i)
        p.add(Sprite("bubble" + std::to_string(i), std::string("PopColor") + static_cast<char>('1' + i) + ".png",
                     110 + i * 116, 170 + (i % 2) * 50).scale(1.3));
    p.add(Sprite("logo", "CSBs/Common/logo.png", 400, 930));
    l.root.add(std::move(p));
    l.root.add(Button("Button_1", "CSBs/Common/btnPlayRound.png", 400, 560).scale(1.3));
    LNode login = pill("Button2", "blue", 400, 380, "Log in", 36);
    login.add(Sprite("guang", "CSBs/Common/glow.png", 150, 52).scale(1.6).opacity(150).z(-1));
    login.add(Sprite("libao", "CSBs/Common/giftTag.png", 270, 80));
    l.root.add(std::move(login));
    // Occupies the same spot as Button2 and starts hidden; both get the same fade-in below, so
    // either one can be the visible button.
    l.root.add(pill("Button_3", "grey", 400, 380, "Log out", 36).visible(false));
    Timeline& t = l.timeline;
    t.key("Panel_1/logo", "position", 0, J::pair(400, 1500), "backOut");
    t.key("Panel_1/logo", "position", 60, J::pair(400, 930));
    t.popIn("Button_1", 50, 100, 0.0);
    t.fadeIn("Button2", 90, 130);
    t.fadeIn("Button_3", 90, 130);
    t.range("intro", 0, 130);
    // Three rounds of 150 frames start at 160, 310 and 460 and fill the loop up to 610.
    for (int k = 0; k < 3; ++k) {
        int s = 160 + k * 150;
        t.bob("Panel_1/logo", 400, 930, s, s + 150, 14);
        t.pulse("Button_1", s, s + 150, 0.06);
    }
    // One full turn over the whole loop ends at the angle where it began, so the repeat shows no
    // jump.
    t.spin("Button2/guang", 160, 610, 360);
    for (int i = 0; i < 6; ++i) {
        std::string b = "Panel_1/bubble" + std::to_string(i);
        // Must repeat the formula that placed the bubbles above. Each bubble starts 10 frames
        // after the one before it, so the last bobs from 210 to 360.
        double x = 110 + i * 116, y = 170 + (i % 2) * 50;
        t.bob(b, x, y, 160 + i * 10, 310 + i * 10, 20);
    }
    t.range("loop", 160, 610);
    return l;
}

} // namespace

// Appends to out and leaves what is already there.
void mapLayouts(std::vector<Layout>& out)
{
    for (const auto& s : mapSections())
        out.push_back(mapSection(s));
    out.push_back(levelButton("CSBs/LevelButton_125.csb", false));
    // This and the next two layouts have the same content and differ only in path.
    out.push_back(levelButton("CSBs/LevelButton_125danqian.csb", true));
    out.push_back(levelButton("CSBs/LevelButton_3danqian.csb", true));
    out.push_back(levelButton("CSBs/LevelButton_4danqian.csb", true));
    out.push_back(starAction());
    out.push_back(mapUi());
    out.push_back(cloudCover());
    out.push_back(curtain(false));
    out.push_back(curtain(true));
    out.push_back(title());
}

} // namespace contentgen
