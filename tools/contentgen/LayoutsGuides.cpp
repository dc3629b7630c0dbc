// The tutorial pages: each explains one kind of bubble or one booster with a
// picture of it, and closes with a tap.
#include "tools/contentgen/LayoutKit.h"

#include <cmath>

namespace contentgen {

namespace {

// Builds the tutorial pages as Layout values, each a node tree plus a timeline of named frame
// ranges. guideLayouts keeps a table of Guide rows, and page turns one row into a finished layout;
// stepGuide and swapGuide build two pages by hand because they use a smaller card and have no
// loop. In all three builders the nodes are moved into the root first and the timeline is written
// afterwards. The timeline finds nodes by path, such as "Panel_1/show", so renaming a node means
// changing its tracks too.
struct Guide {
    const char* path;
    // Frame numbers on the page's single timeline. The close may start later than the loop ends:
    // with 70, 235, 260, 285 the frames 235 to 260 belong to no range.
    int loopStart, loopEnd, closeStart, closeEnd;
    const char* title;
    const char* text;
    // Arrangement 0 draws the whole list, while 1 and 2 use just the first entry. An empty list
    // draws nothing under any arrangement, which suits pages whose subject is an armature.
    std::vector<const char*> pictures; // shown in a row on the page
    int armature = 0;                  // 1 tengtiao, 2 radial rocket, 3 bat
    int arrangement = 0;               // 0 a row, 1 ringed by bubbles, 2 leading a line of bubbles
};

// The remainder wraps indexes from 6 upwards, but a negative index would read before the array.
const char* bubbleAt(int i) { static const char* b[6] = {"PopColor1.png", "PopColor3.png", "PopColor2.png", "PopColor4.png", "PopColor5.png", "PopColor6.png"}; return b[i % 6]; }

// Assembles the panel, the picture group and the optional armature, then writes the open, loop and
// close ranges from the frames in g.
Layout page(const Guide& g)
{
    Layout l{g.path, Node("Layer"), {}};
    l.root.size(kDesignW, kDesignH);
    LNode p = screenPanel("Panel_1");
    p.touch(true);
    p.add(card("CSBs/Common/panelM.png", 660, ""));
    p.add(ribbonTitle("ribbon", 400, 945, g.title));
    // The pictures hang from one node so that the loop can pulse them as a group; their
    // coordinates below are offsets from (400, 740).
    LNode show = Node("show", 400, 740);
    // Kept as a double so that the halving in the row layout keeps its fraction.
    double n = static_cast<double>(g.pictures.size());
    if (g.arrangement == 1 && !g.pictures.empty()) {
        // The special in the middle of the bubbles it acts on.
        for (int i = 0; i < 6; ++i) {
            // Six steps of 60 degrees on a circle of radius 92: bubble 0 lies at (92, 0), bubble 1
            // at about (46, 80).
            double a = i * M_PI / 3;
            show.add(Sprite("ring" + std::to_string(i), bubbleAt(i), std::cos(a) * 92, std::sin(a) * 92).scale(1.2));
        }
        show.add(Sprite("pic0", g.pictures[0], 0, 0).scale(1.4));
    } else if (g.arrangement == 2 && !g.pictures.empty()) {
        // The special at the start of the row it clears.
        // A missile is drawn pointing up; here it points along the row.
        double turn = std::string(g.pictures[0]) == "mogu.png" ? 90 : 0;
        show.add(Sprite("pic0", g.pictures[0], -200, 0).scale(1.4).rotation(turn));
        for (int i = 0; i < 4; ++i)
            show.add(Sprite("line" + std::to_string(i), bubbleAt(i), -95 + i * 92, 0).scale(1.2));
    } else {
        for (size_t i = 0; i < g.pictures.size(); ++i) {
            // Centres the row on the node, 160 apart: one picture lands at 0, two at -80 and 80,
            // three at -160, 0 and 160.
            double x = (i - (n - 1) / 2) * 160;
            show.add(Sprite("pic" + std::to_string(i), g.pictures[i], x, 0).scale(n > 2 ? 1.7 : 2.0));
        }
    }
    // The group is added even when it is empty, because the loop's pulse tracks name it. It is
    // moved from here, so pictures must be added before this line.
    p.add(std::move(show));
    // Kind 1 gets a bare node without an animation file, unlike the other two. All three kinds use
    // the same node name.
    if (g.armature == 1)
        p.add(Node("ArmatureNode_1", 400, 740));  // on the row of bubbles the vines sweep
    if (g.armature == 2)
        p.add(Armature("ArmatureNode_1", "Animations/radial/xuanzhuanhuojian.ExportJson", 400, 730, 0).scale(1.6));
    if (g.armature == 3)
        p.add(Armature("ArmatureNode_1", "Animations/bat/bianfu.ExportJson", 400, 730, 0).scale(1.4));
    p.add(label("text", g.text, 32, 400, 560, 500, 150));
    p.add(whiteLabel("tap", "Tap to continue", 30, 400, 360));
    l.root.add(std::move(p));
    Timeline& t = l.timeline;
    t.popIn("Panel_1", 0, 30);
    // The pop-in is over at frame 30; this key pins full size up to frame 50, where the open range
    // ends.
    t.key("Panel_1", "scale", 50, J::pair(1.0, 1.0));
    t.range("open", 0, 50);
    // Equal or reversed loop frames leave out the loop range, the pulses and the fades of the tap
    // line together.
    if (g.loopEnd > g.loopStart) {
        t.range("loop", g.loopStart, g.loopEnd);
        // Two pulses share the integer midpoint, so no frame is lost between them: a loop of 70 to
        // 245 splits at 157.
        t.pulse("Panel_1/show", g.loopStart, (g.loopStart + g.loopEnd) / 2, 0.12);
        t.pulse("Panel_1/show", (g.loopStart + g.loopEnd) / 2, g.loopEnd, 0.12);
        // The tap line fades over the first and last 20 frames of the loop, so a loop shorter than
        // 40 frames would make the fades overlap.
        t.fadeIn("Panel_1/tap", g.loopStart, g.loopStart + 20);
        t.fadeOut("Panel_1/tap", g.loopEnd - 20, g.loopEnd);
    }
    // Holds full size until the close begins, which matters when there is a gap after the loop.
    t.key("Panel_1", "scale", g.closeStart, J::pair(1.0, 1.0));
    t.popOut("Panel_1", g.closeStart, g.closeEnd);
    t.range("close", g.closeStart, g.closeEnd);
    // These event frames are fixed, not derived from g. They fall inside the 70 to 220 loop of the
    // row that uses this armature, so changing that row's frames means checking them too.
    if (g.armature == 2) {
        t.event(71, "enter");
        t.event(130, "enter");
    }
    // Also a fixed frame, inside the 70 to 220 loop of the bat row.
    if (g.armature == 3)
        t.event(175, "fly");
    return l;
}

// There is no loop range here: open covers 0 to 30, close covers 50 to 75, and the arrow bobs on
// the frames between.
Layout stepGuide()
{
    // Points at the moves counter: only five moves are left.
    Layout l{"CSBs/shenwugepaopao.csb", Node("Layer"), {}};
    l.root.size(kDesignW, kDesignH);
    LNode p = screenPanel("Panel_1");
    LNode c = Sprite("card", "CSBs/Common/panelS.png", 400, 700);
    c.add(ribbonTitle("ribbon", 290, 420, "Few moves left!"));
    c.add(label("text", "Only a few moves remain. Aim carefully!", 32, 290, 230, 440, 140));
    p.add(std::move(c));
    // Added to the panel rather than the card, so its position is in panel coordinates.
    p.add(Sprite("arrow", "CSBs/Common/pageArrow.png", 500, 340));  // over the moves counter
    l.root.add(std::move(p));
    Timeline& t = l.timeline;
    t.popIn("Panel_1", 0, 30);
    t.range("open", 0, 30);
    // Repeats the arrow's position from above; move both together or the arrow jumps when the bob
    // starts.
    t.bob("Panel_1/arrow", 500, 340, 30, 50, 16);
    t.key("Panel_1", "scale", 50, J::pair(1.0, 1.0));
    t.popOut("Panel_1", 50, 75);
    t.range("close", 50, 75);
    return l;
}

// Differs from stepGuide in its open range, which runs to frame 50 and so takes in the arrow's
// bob.
Layout swapGuide()
{
    // Level 3: the swap of the launcher bubbles. The page has no loop.
    Layout l{"CSBs/qiehuanpao.csb", Node("Layer"), {}};
    l.root.size(kDesignW, kDesignH);
    LNode p = screenPanel("Panel_1");
    LNode c = Sprite("card", "CSBs/Common/panelS.png", 400, 720);
    c.add(ribbonTitle("ribbon", 290, 420, "Swap bubbles"));
    // The two bubbles sit 90 to either side of the arrows at 290, in the card's own coordinates.
    c.add(Sprite("a", "PopColor1.png", 200, 260).scale(1.2));
    c.add(Sprite("arrows", "changeBallButton.png", 290, 260));
    c.add(Sprite("b", "PopColor3.png", 380, 260).scale(1.2));
    c.add(label("text", "Tap the moves counter to swap the current and the next bubble.", 28, 290, 130, 460, 110));
    p.add(std::move(c));
    p.add(Sprite("arrow", "CSBs/Common/pageArrow.png", 550, 350));
    l.root.add(std::move(p));
    Timeline& t = l.timeline;
    t.popIn("Panel_1", 0, 30);
    t.bob("Panel_1/arrow", 550, 350, 30, 50, 16);
    t.range("open", 0, 50);
    t.key("Panel_1", "scale", 50, J::pair(1.0, 1.0));
    // Starts on the frame of the full-size key above, so the card shrinks from its normal size.
    t.popOut("Panel_1", 50, 75);
    t.range("close", 50, 75);
    return l;
}

} // namespace

// Appends to out without clearing it, so the caller can gather several groups of layouts in one
// vector.
void guideLayouts(std::vector<Layout>& out)
{
    // Rows are filled by position, in the order of the fields of Guide. The last two numbers may
    // be left out and are then 0, but giving an arrangement means writing the armature before it,
    // as in "0, 1".
    const std::vector<Guide> guides = {
        {"CSBs/jichuxiao.csb", 70, 220, 220, 243, "Match three!", "Shoot a bubble at two or more of the same colour and symbol to burst them.", {"PopColor2.png", "PopColor2.png", "PopColor2.png"}},
        {"CSBs/sheqiangfantan.csb", 70, 220, 220, 243, "Bounce shots", "Aim at the side walls: the shot bounces off them to reach hidden spots.", {"LineBall3.png", "PopColor3.png"}},
        {"CSBs/zhadan.csb", 70, 240, 240, 263, "Bombs", "Hit a bomb bubble and it blows up every bubble around it.", {"PopColorK.png"}, 0, 1},
        {"CSBs/caisepaopaodaoju.csb", 70, 220, 220, 243, "Colour ball", "The colour ball bursts every colour it touches. Here are three to try!", {"colorBall.png"}},
        {"CSBs/jingling.csb", 70, 260, 260, 285, "Spirits", "Burst a bubble with a spirit: the spirit flies off and pops more bubbles.", {"JL_P2.png"}},
        {"CSBs/shitou.csb", 70, 220, 220, 243, "Stones", "Stones never match. Drop the bubbles that hold them and they crumble.", {"PopColors.png"}},
        {"CSBs/zhadandaoju.csb", 50, 200, 200, 225, "Bomb booster", "Load a bomb into the launcher to blast a big hole. Take three!", {"Bomb.png"}, 0, 1},
        {"CSBs/tengtiao.csb", 70, 220, 220, 243, "Vines", "Hit a vine bubble and it clears its whole row.", {"PopColorT.png"}, 1, 2},
        {"CSBs/tengtiaodaoju.csb", 70, 220, 220, 243, "Vine booster", "The vine booster clears the row where it lands. Take three!", {"Vine.png"}, 0, 2},
        {"CSBs/zhizhuwang.csb", 70, 245, 245, 270, "Nails", "A nailed bubble holds its neighbours up. Burst it to let them fall.", {"obs_nail.png"}},
        {"CSBs/huojian.csb", 70, 220, 220, 243, "Missiles", "Hit a missile bubble and it shoots along its line.", {"mogu.png"}, 0, 2},
        {"CSBs/biansepao.csb", 70, 220, 220, 245, "Chameleons", "A chameleon takes the colour of the bubbles that burst beside it.", {"PopColorc.png", "PopColor4.png"}},
        {"CSBs/zhuanpan.csb", 70, 180, 180, 203, "Turntables", "Bubbles around a turntable turn after every shot.", {"PopColorR.png"}, 0, 1},
        {"CSBs/shucailan.csb", 70, 210, 210, 233, "Pinecones", "A pinecone paints the bubbles around it in one colour.", {"PopColorP.png"}, 0, 1},
        {"CSBs/zhizhu.csb", 70, 210, 210, 233, "Spiders", "A spider eats a shot that lands beside it without a match.", {"spider.png"}, 0, 1},
        {"CSBs/baiyun.csb", 70, 220, 220, 243, "Clouds", "Clouds hide bubbles. Burst a bubble next to a cloud to blow it away.", {"PopColorL.png"}},
        {"CSBs/paopao.csb", 70, 295, 295, 318, "Clear bubbles", "Transparent bubbles pop when a burst reaches them.", {"PopColorN.png"}, 0, 1},
        {"CSBs/jinglingxiaowo.csb", 70, 235, 260, 285, "Spirit houses", "A spirit house sends spirits to every bubble of one colour on screen.", {"PopColorw.png"}, 0, 1},
        {"CSBs/bingkuai.csb", 70, 220, 220, 245, "Ice", "Frozen bubbles do not match. Burst a bubble beside one to break the ice.", {"obs_ice.png"}},
        {"CSBs/baozhu.csb", 70, 235, 260, 285, "Firecrackers", "A firecracker launches three fireworks at bubbles on screen.", {"PopColorb.png"}, 0, 1},
        {"CSBs/niaodan.csb", 70, 160, 220, 245, "Eggs", "Eggs crack when a shot lands next to them.", {"PopColore.png"}, 0, 1},
        {"CSBs/shuangse.csb", 70, 220, 220, 245, "Double bubbles", "A double bubble matches both its colours and loses one layer per match.", {"s5.png"}},
        {"CSBs/xuanzhuanjiguang.csb", 70, 220, 220, 245, "Radial rockets", "Rockets turn after each shot and fire along the way they point.", {}, 2},
        {"CSBs/bianfu.csb", 70, 220, 220, 245, "Bats", "A bat flies off when its bubble bursts and lands on another.", {}, 3},
        {"CSBs/lianxuwucijihuo.csb", 70, 250, 250, 275, "Five in a row!", "Five bursting shots in a row earn a free bomb.", {"Bomb.png"}},
    };
    for (const auto& g : guides)
        out.push_back(page(g));
    out.push_back(stepGuide());
    out.push_back(swapGuide());
}

} // namespace contentgen
