// Icons, level buttons, captions and small pictures of the map and its
// dialogs.
#include "tools/contentgen/Art.h"
#include "tools/contentgen/Paint.h"
#include "tools/contentgen/Palette.h"
#include "tools/contentgen/UiKit.h"

#include <cmath>
#include <string>

namespace contentgen {

namespace {

// Paints from back to front: shadow, sphere, ring, then a badge for the goal. Both axes are
// measured from w, so the canvas has to be square.
void levelButton(cairo_t* cr, double w, Rgb c, bool water, bool locked)
{
    // On a 110 pixel canvas the radius is 46.2. The shadow, 5 pixels lower, then ends at about 106
    // and is not cut off at the bottom edge.
    double cx = w / 2, cy = w / 2, r = w * 0.42;
    cairo_arc(cr, cx, cy + 5, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    // A locked button is grey with a lock whatever colour and goal are passed, and it returns
    // before the ring and the badge are drawn.
    if (locked) {
        glossySphere(cr, cx, cy, r, rgb(0x9AA0AC), 0.06);
        iconLock(cr, cx, cy + 2, r * 0.55);
        return;
    }
    glossySphere(cr, cx, cy, r, c, 0.06);
    cairo_arc(cr, cx, cy, r * 0.72, 0, 2 * M_PI);
    setColour(cr, lighter(c, 0.25));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (water) {
        // Water levels carry a drop badge at the top right.
        iconDrop(cr, cx + r * 0.72, cy - r * 0.68, r * 0.3);
    } else {
        // The bird takes the same place and size as the drop, centred near (88, 24) on a 110 pixel
        // button, so the goal can be read from one spot.
        iconBird(cr, cx + r * 0.72, cy - r * 0.68, r * 0.3, rgb(0xFF6A4A));
    }
}

// Puts a small drawing on the cream disc with a gold rim that the task icons share. The callback
// runs last, so it paints over the disc, and it is given only the width because the canvas is
// square.
void taskIcon(Art& a, const std::string& name, std::function<void(cairo_t*, double)> draw)
{
    a.add(name, 120, 120, [draw](cairo_t* cr, double w, double) {
        // The radius is 56 on the 120 pixel canvas; half of the 3 pixel rim lies outside it, so
        // the edge comes to 57.5 and stays within the 60 available.
        cairo_arc(cr, w / 2, w / 2, w / 2 - 4, 0, 2 * M_PI);
        radialFill(cr, w / 2, w / 2, w / 2, rgb(0xFFFFFF, 0.9), rgb(0xFFE9B0, 0.9));
        // Filling with preserve keeps the circle as the current path, and the stroke below needs
        // it; a plain fill would clear the path and leave the disc without a rim.
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0xD0901A));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        draw(cr, w);
    });
}

// Registers a picture that holds nothing but a line of text, coloured from top to bottom.
void captionPicture(Art& a, const std::string& name, int w, int h, const std::string& s, unsigned top,
                    unsigned bottom)
{
    // The text and both colours are captured by value, so the painter does not depend on the
    // caller's arguments. Its own w and h hide the integers of the same name and are the size
    // handed to it when it draws.
    a.add(name, w, h, [s, top, bottom](cairo_t* cr, double w, double h) { caption(cr, w, h, s, rgb(top), rgb(bottom)); });
}

} // namespace

// Registers each picture under a name with a pixel size and a painter. Painters that work from w
// and h follow a change of size; those with fixed coordinates, such as the logo at the end, have
// to be adjusted along with it.
void addUiArt(Art& a)
{
    // Level buttons of the map, by range and goal.
    a.add("CSBs/LevelButtons/levelsMain.png", 110, 110, [](cairo_t* cr, double w, double) { levelButton(cr, w, rgb(0xF25A9C), false, false); });
    a.add("CSBs/LevelButtons/levelsMain3.png", 110, 110, [](cairo_t* cr, double w, double) { levelButton(cr, w, rgb(0x3A8FE8), false, false); });
    a.add("CSBs/LevelButtons/levelsMain4.png", 110, 110, [](cairo_t* cr, double w, double) { levelButton(cr, w, rgb(0xFF9A1F), false, false); });
    // The water buttons repeat the three colours of the bird buttons above in the same order, so a
    // range keeps its colour whatever its goal; change the colours in pairs.
    a.add("waterButton125.png", 110, 110, [](cairo_t* cr, double w, double) { levelButton(cr, w, rgb(0xF25A9C), true, false); });
    a.add("waterButton3.png", 110, 110, [](cairo_t* cr, double w, double) { levelButton(cr, w, rgb(0x3A8FE8), true, false); });
    a.add("waterButton4.png", 110, 110, [](cairo_t* cr, double w, double) { levelButton(cr, w, rgb(0xFF9A1F), true, false); });
    // The locked flag overrides the colour given here, so editing this argument changes nothing;
    // the grey is set in levelButton().
    a.add("levelsMainUnlock.png", 110, 110, [](cairo_t* cr, double w, double) { levelButton(cr, w, rgb(0x9AA0AC), false, true); });
    a.add("CSBs/levelButtons/star.png", 40, 40, [](cairo_t* cr, double w, double) { iconStar(cr, w / 2, w / 2, w * 0.45, true); });
    a.add("CSBs/levelButtons/starNone.png", 40, 40, [](cairo_t* cr, double w, double) { iconStar(cr, w / 2, w / 2, w * 0.45, false); });

    // Coins and hearts.
    a.add("Coin.png", 80, 80, [](cairo_t* cr, double w, double) { iconCoin(cr, w / 2, w / 2 - 2, w * 0.42); });
    a.add("CSBs/LevelButtons/coin.png", 100, 100, [](cairo_t* cr, double w, double) { iconCoin(cr, w / 2, w / 2 - 2, w * 0.42); });
    // LevelButtons and levelButtons are different names and carry different sizes, 100 pixels
    // above and 80 here, so the letter case of a path has to be kept.
    a.add("CSBs/levelButtons/coin.png", 80, 80, [](cairo_t* cr, double w, double) { iconCoin(cr, w / 2, w / 2 - 2, w * 0.42); });
    a.add("CSBs/LevelButtons/heart.png", 100, 100, [](cairo_t* cr, double w, double) { iconHeart(cr, w / 2, w / 2, w * 0.44); });
    a.add("CSBs/levelButtons/heart.png", 80, 80, [](cairo_t* cr, double w, double) { iconHeart(cr, w / 2, w / 2, w * 0.44); });
    a.add("heartU.png", 80, 80, [](cairo_t* cr, double w, double) { iconHeart(cr, w / 2, w / 2, w * 0.44); });
    a.add("Full.png", 90, 40, [](cairo_t* cr, double w, double h) { caption(cr, w, h, "FULL", rgb(0xFFFFFF), rgb(0xFFD0D8)); });
    a.add("CSBs/LifeRecouse/unlimited.png", 100, 100, [](cairo_t* cr, double w, double) {
        iconHeart(cr, w / 2, w / 2, w * 0.44);
        text(cr, "\xE2\x88\x9E", w / 2, w / 2 - 4, w * 0.5, rgb(0xFFFFFF), rgb(0x6A0A18), 2);
    });
    // Two labels are drawn, each under two names. Only the first entry spells out its type; the
    // element type is deduced from it, and the other braces are converted to that type.
    for (const auto& [name, label] : {std::pair<const char*, const char*>{"spinHeart2h.png", "2h"}, {"2h.png", "2h"},
                                      {"spinHeart30min.png", "30m"}, {"30m.png", "30m"}}) {
        // A plain string gives the painter its own copy of the label. It also avoids capturing the
        // structured binding itself, which C++ does not allow in a lambda before C++20.
        std::string l = label;
        a.add(name, 100, 100, [l](cairo_t* cr, double w, double) {
            // The heart is raised by 6 pixels and kept a little smaller than the plain one, which
            // leaves room for the plate with the time.
            iconHeart(cr, w / 2, w / 2 - 6, w * 0.4);
            roundedRect(cr, w * 0.2, w * 0.62, w * 0.6, w * 0.3, w * 0.12);
            setColour(cr, rgb(0x2F8FE8));
            cairo_fill(cr);
            // The plate covers 0.62 to 0.92 of the height, so 0.77 is its middle; move the two
            // together.
            text(cr, l, w / 2, w * 0.77, w * 0.22, rgb(0xFFFFFF), rgb(0x0A2A5A), 1.5);
        });
    }
    a.add("spinHeart.png", 110, 110, [](cairo_t* cr, double w, double) { iconHeart(cr, w / 2, w / 2, w * 0.4); });
    a.add("spinSale.png", 110, 110, [](cairo_t* cr, double w, double) { iconGift(cr, w / 2, w / 2 + 6, w * 0.38); });
    a.add("spinVideo.png", 110, 110, [](cairo_t* cr, double w, double) { iconVideo(cr, w / 2 - 4, w / 2, w * 0.38); });

    // Map top bar and its buttons.
    a.add("CSBs/levelButtons/popBg.png", 220, 70, [](cairo_t* cr, double w, double h) {
        // The corner radius is half the height of the panel, 29 of 58 pixels, which turns its
        // short sides into half circles.
        panel(cr, 4, 6, w - 8, h - 12, (h - 12) / 2, rgb(0x4A2A80), rgb(0x2A1050), rgb(0xFFD23A), 3);
    });
    a.add("CSBs/levelButtons/add.png", 52, 52, [](cairo_t* cr, double w, double) {
        roundButton(cr, w / 2, w / 2, w * 0.42, ui::green());
        text(cr, "+", w / 2, w / 2 - 1, w * 0.7, rgb(0xFFFFFF), rgb(0x1A4A0A), 2);
    });
    // The buttons from here on follow one pattern: a round face of 0.44 of the width, then a
    // smaller icon over it. The face has to come first, or it would cover the icon.
    a.add("CSBs/levelButtons/Candy_Dialy.png", 110, 110, [](cairo_t* cr, double w, double) {
        roundButton(cr, w / 2, w / 2, w * 0.44, rgb(0xF25A9C));
        iconScroll(cr, w / 2, w / 2, w * 0.3);
    });
    a.add("CSBs/levelButtons/Candy_Shop.png", 110, 110, [](cairo_t* cr, double w, double) {
        roundButton(cr, w / 2, w / 2, w * 0.44, rgb(0xFFB020));
        iconCoin(cr, w / 2, w / 2, w * 0.26);
    });
    a.add("CSBs/levelButtons/show_spin_bg.png", 120, 120, [](cairo_t* cr, double w, double) {
        roundButton(cr, w / 2, w / 2, w * 0.44, rgb(0x7A3FB8));
        iconSlot(cr, w / 2 - 3, w / 2 + 2, w * 0.27);
    });
    a.add("CSBs/Common/btnTrophy.png", 110, 110, [](cairo_t* cr, double w, double) {
        roundButton(cr, w / 2, w / 2, w * 0.44, rgb(0x2F8FE8));
        iconTrophy(cr, w / 2, w / 2, w * 0.3);
    });
    a.add("CSBs/Common/btnGift.png", 110, 110, [](cairo_t* cr, double w, double) {
        roundButton(cr, w / 2, w / 2, w * 0.44, rgb(0x4CC23A));
        iconGift(cr, w / 2, w / 2 + 4, w * 0.28);
    });
    a.add("CSBs/Common/btnVideo.png", 110, 110, [](cairo_t* cr, double w, double) {
        roundButton(cr, w / 2, w / 2, w * 0.44, rgb(0xFF7A3A));
        iconVideo(cr, w / 2 - 3, w / 2, w * 0.26);
    });
    a.add("CSBs/Common/badge.png", 40, 40, [](cairo_t* cr, double w, double) {
        // The radius is 18, and the 3 pixel outline reaches 19.5, so the white ring just fits the
        // 40 pixel canvas.
        cairo_arc(cr, w / 2, w / 2, w / 2 - 2, 0, 2 * M_PI);
        setColour(cr, rgb(0xE8202E));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0xFFFFFF));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    a.add("CSBs/Common/glow.png", 200, 200, [](cairo_t* cr, double w, double h) {
        // Sixteen rays start every 22.5 degrees and are 10 degrees wide, leaving gaps of 12.5.
        // They are collected in one path, so that a single gradient fills them all.
        for (int i = 0; i < 16; ++i) {
            // Starting at the centre opens a new subpath for each ray; without it a line would run
            // from the end of one ray to the start of the next.
            cairo_move_to(cr, w / 2, h / 2);
            cairo_arc(cr, w / 2, h / 2, w / 2, i * M_PI / 8, i * M_PI / 8 + M_PI / 18);
            cairo_close_path(cr);
        }
        // The outer colour has an alpha of zero at half the width, so the rays fade out just where
        // the canvas ends and show no cut edge.
        radialFill(cr, w / 2, h / 2, w / 2, rgb(0xFFF7B0, 0.9), rgb(0xFFE060, 0));
        cairo_fill(cr);
    });

    // Settings switches.
    a.add("CSBs/SetResouce/setMusic.png", 96, 96, [](cairo_t* cr, double w, double) {
        roundButton(cr, w / 2, w / 2, w * 0.44, ui::green());
        iconNote(cr, w / 2, w / 2, w * 0.26, false);
    });
    // The off state differs from the on state in two places, the grey face and the final true
    // passed to the icon. The sound pair below works the same way.
    a.add("setNoMusic.png", 96, 96, [](cairo_t* cr, double w, double) {
        roundButton(cr, w / 2, w / 2, w * 0.44, ui::grey());
        iconNote(cr, w / 2, w / 2, w * 0.26, true);
    });
    a.add("CSBs/SetResouce/setSound.png", 96, 96, [](cairo_t* cr, double w, double) {
        roundButton(cr, w / 2, w / 2, w * 0.44, ui::green());
        iconSpeaker(cr, w / 2, w / 2, w * 0.26, false);
    });
    a.add("setNoSound.png", 96, 96, [](cairo_t* cr, double w, double) {
        roundButton(cr, w / 2, w / 2, w * 0.44, ui::grey());
        iconSpeaker(cr, w / 2, w / 2, w * 0.26, true);
    });

    // Video and free buttons.
    a.add("videoButton.png", 240, 90, [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, ui::grey(), "No video"); });
    // The video offer's spent watch button: the pill of the same size in grey,
    // under the button's own title and video mark.
    a.add("watch.png", 300, 104, [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, ui::grey()); });
    a.add("FREE.png", 240, 90, [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, ui::orange(), "   FREE"); });
    a.add("FREEgray.png", 240, 90, [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, ui::grey(), "   FREE"); });
    // The extra true is the sole difference from the painter of AV.png below, so size and position
    // have to stay equal for the two to be swapped in place.
    a.add("AVgray.png", 60, 60, [](cairo_t* cr, double w, double) { iconVideo(cr, w / 2 - 2, w / 2, w * 0.38, true); });
    a.add("CSBs/Common/AV.png", 60, 60, [](cairo_t* cr, double w, double) { iconVideo(cr, w / 2 - 2, w / 2, w * 0.38); });
    a.add("loading_video.png", 400, 240, [](cairo_t* cr, double w, double h) {
        panel(cr, 10, 10, w - 20, h - 20, 30, rgb(0x3A3F66), rgb(0x1A1F40), rgb(0xFFFFFF), 3);
        iconVideo(cr, w / 2 - 10, h / 2 - 20, 44);
        text(cr, "Loading video...", w / 2, h - 50, 26, rgb(0xFFFFFF), rgb(0x000000), 2);
    });
    // The painter draws nothing; the entry supplies just a name and a size of 120 by 120.
    a.add("Null.png", 120, 120, [](cairo_t*, double, double) {});
    a.add("cilppp.png", 40, 40, [](cairo_t* cr, double w, double) {
        // The tutorial's spotlight: used as the stencil of the hole (its
        // whole picture when no alpha threshold is set) and, drawn again on
        // top, as the hole's frame; so its border runs along the edge. The
        // guides scale it by (10, 6) around the whole launcher and by 5
        // around the moves counter and the next bubble, so the lines are
        // thin here: scaled up they make a soft rim.
        roundedRect(cr, 1, 1, w - 2, w - 2, 6);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        // The second line covers about 1.85 to 2.55 pixels from the edge. It stays clear of the
        // first by 0.35, which a scale of 10 widens to 3.5.
        roundedRect(cr, 2.2, 2.2, w - 4.4, w - 4.4, 5);
        cairo_set_source_rgba(cr, 1, 0.9, 0.4, 0.6);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
        roundedRect(cr, 1.5, 1.5, w - 3, w - 3, 6);
        // With an alpha of 0.06 the middle is nearly clear, so whatever lies in the hole still
        // shows when the picture is drawn on top as a frame.
        cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
        cairo_fill(cr);
    });

    // Captions.
    captionPicture(a, "Release-Birds.png", 640, 130, "Release the Birds!", 0xFFFFFF, 0xFFE27A);
    captionPicture(a, "CSBs/Common/getWater.png", 640, 130, "Collect the Water!", 0xFFFFFF, 0xBFE8FF);
    a.add("CSBs/Common/waterGoal.png", 400, 160, [](cairo_t* cr, double w, double h) {
        // The centres run from 42 to 42 + 5 * 63 = 357, which leaves 43 on the right and so keeps
        // the row centred in 400.
        for (int i = 0; i < 6; ++i)
            iconDrop(cr, 42 + i * 63, h / 2, 34);
    });
    a.add("releasebirds.png", 400, 160, [](cairo_t* cr, double w, double h) {
        // The birds stand at 80, 200 and 320, evenly about the middle. Doubling the index picks
        // bubble colours 0, 2 and 4.
        for (int i = 0; i < 3; ++i)
            iconBird(cr, 80 + i * 120, h / 2, 52, bubbleColour(i * 2).colour);
    });
    captionPicture(a, "Youdidntgetenoughwater.png", 520, 80, "You didn't get enough water", 0xFFFFFF, 0xBFE8FF);
    captionPicture(a, "Youdidntreleaseenoughbirds.png", 520, 80, "You didn't release enough birds", 0xFFFFFF, 0xFFE0B0);
    captionPicture(a, "colorName.png", 360, 80, "Colour Ball", 0xFFFFFF, 0xFFD0F0);
    captionPicture(a, "BombName.png", 360, 80, "Bomb", 0xFFFFFF, 0xFFE0A0);
    captionPicture(a, "RattanBubble.png", 360, 80, "Vine Bubble", 0xFFFFFF, 0xC8FFA0);
    captionPicture(a, "CSBs/Chengjiu/Achieve.png", 360, 80, "Achievements", 0xFFFFFF, 0xFFE27A);
    a.add("CSBs/Renwu/Go.png", 160, 70, [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, ui::blue(), "GO"); });
    a.add("wupinlanman.png", 120, 120, [](cairo_t* cr, double w, double) {
        cairo_arc(cr, w / 2, w / 2, w / 2 - 4, 0, 2 * M_PI);
        setColour(cr, rgb(0xDFF5D0));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x2F9A1A));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        iconCheck(cr, w / 2, w / 2, w * 0.3);
    });

    // Task and achievement icons.
    taskIcon(a, "releasebird_task.png", [](cairo_t* cr, double w) { iconBird(cr, w / 2, w / 2, w * 0.35, rgb(0xFF6A4A)); });
    taskIcon(a, "birdIcon_task.png", [](cairo_t* cr, double w) { iconBird(cr, w / 2, w / 2, w * 0.35, rgb(0x3A8FE8)); });
    taskIcon(a, "WaterIcon_task.png", [](cairo_t* cr, double w) { iconDrop(cr, w / 2, w / 2, w * 0.34); });
    taskIcon(a, "0PopColor1_task.png", [](cairo_t* cr, double w) { colourBubble(cr, 0, w / 2, w / 2, w * 0.32); });
    taskIcon(a, "colorBall_task.png", [](cairo_t* cr, double w) {
        const Picture& p = art().get("colorBall.png");
        (void)p;
        // Six slices of 60 degrees make up the ball, one for each colour index from 0 to 5. Each
        // has its own colour, so each is closed and filled separately, unlike the rays of the
        // glow.
        for (int i = 0; i < 6; ++i) {
            cairo_move_to(cr, w / 2, w / 2);
            cairo_arc(cr, w / 2, w / 2, w * 0.32, i * M_PI / 3, (i + 1) * M_PI / 3);
            cairo_close_path(cr);
            setColour(cr, bubbleColour(i).colour);
            cairo_fill(cr);
        }
        // The highlight comes after the slices, or they would paint over it.
        shine(cr, w * 0.4, w * 0.35, w * 0.12, w * 0.07, 0.8);
    });
    taskIcon(a, "Bomb_task.png", [](cairo_t* cr, double w) {
        glossySphere(cr, w / 2, w / 2 + 4, w * 0.28, rgb(0x2E3348));
        // The sphere is centred at (60, 64) with a radius of 33.6, and the star at about (86, 31),
        // some 8 pixels beyond the rim at the upper right. Moving the sphere means moving the star
        // as well.
        starPath(cr, w * 0.72, w * 0.26, 10, 4, 6);
        setColour(cr, rgb(0xFFC21A));
        cairo_fill(cr);
    });
    taskIcon(a, "Vine_task.png", [](cairo_t* cr, double w) { glossySphere(cr, w / 2, w / 2, w * 0.3, rgb(0x5DBE35)); });
    taskIcon(a, "shipin_task.png", [](cairo_t* cr, double w) { iconVideo(cr, w / 2 - 4, w / 2, w * 0.3); });
    taskIcon(a, "spin__task.png", [](cairo_t* cr, double w) { iconSlot(cr, w / 2 - 4, w / 2, w * 0.3); });
    taskIcon(a, "kindsofPops.png", [](cairo_t* cr, double w) {
        // The bubbles form a triangle: x is 36, 60 and 84, and the middle one is raised to 48
        // while the others sit at 72. Neighbours are about 34 pixels apart with a radius near 20,
        // so they overlap and the later one lies on top.
        for (int i = 0; i < 3; ++i)
            colourBubble(cr, i * 2, w * (0.3 + 0.2 * i), w * (i == 1 ? 0.4 : 0.6), w * 0.17);
    });
    taskIcon(a, "renwu_task.png", [](cairo_t* cr, double w) { iconScroll(cr, w / 2, w / 2, w * 0.32); });
    taskIcon(a, "TaskStar.png", [](cairo_t* cr, double w) { iconStar(cr, w / 2, w / 2, w * 0.34, true); });
    taskIcon(a, "allProp.png", [](cairo_t* cr, double w) {
        // The dark and green spheres repeat the colours of the Bomb_task and Vine_task icons, so a
        // new colour there should be copied here. The three overlap, and the pink one is on top
        // because it is drawn last.
        glossySphere(cr, w * 0.35, w * 0.6, w * 0.17, rgb(0x2E3348));
        glossySphere(cr, w * 0.65, w * 0.6, w * 0.17, rgb(0x5DBE35));
        glossySphere(cr, w * 0.5, w * 0.36, w * 0.17, rgb(0xF25A9C));
    });
    taskIcon(a, "Candy_Dialy_task.png", [](cairo_t* cr, double w) { iconCalendar(cr, w / 2, w / 2, w * 0.32); });

    // Map section loaders.
    a.add("loading.png", 240, 120, [](cairo_t* cr, double w, double h) {
        panel(cr, 6, 6, w - 12, h - 12, 30, rgb(0xFFFFFF, 0.9), rgb(0xE0ECFF, 0.9), rgb(0x2A4A8A), 3);
        // The label is placed at 38 of 120 pixels, so the lower half of the panel stays empty.
        text(cr, "Next area", w / 2, 38, 24, rgb(0x2A4A8A), rgb(0xFFFFFF), 0);
    });
    a.add("mapPrBG.png", 200, 28, [](cairo_t* cr, double w, double h) {
        // The body is inset by 2 pixels and the outline adds 1 on either side of that edge, so the
        // dark inside begins 3 pixels in.
        roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
        setColour(cr, rgb(0x1A2A50));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0xFFFFFF));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
    a.add("mapPr.png", 192, 20, [](cairo_t* cr, double w, double h) {
        // The bar fills its canvas to the edges and is 8 pixels smaller than mapPrBG.png both
        // ways. Centred on it, the bar leaves a dark line of 1 pixel inside the white outline.
        roundedRect(cr, 0, 0, w, h, h / 2);
        linearFill(cr, 0, 0, 0, h, rgb(0x9AE8FF), rgb(0x2A8FE8));
        cairo_fill(cr);
    });
    a.add("progressCircle.png", 64, 64, [](cairo_t* cr, double w, double) {
        // Angles grow clockwise here because y points down. The arc runs from the top through
        // right and bottom to the left, three quarters of a circle, and the gap at the upper left
        // lets a rotation be seen.
        cairo_arc(cr, w / 2, w / 2, w / 2 - 5, -M_PI / 2, M_PI);
        setColour(cr, rgb(0x2A8FE8));
        cairo_set_line_width(cr, 6);
        // Round caps add half the line width, 3 pixels, to both ends and narrow the gap by that
        // much.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    });

    // The studio logo of the first loading screen.
    a.add("QUORVANE.png", 800, 1280, [](cairo_t* cr, double w, double h) {
        linearFill(cr, 0, 0, 0, h, rgb(0x5AC8FA), rgb(0x2A5AC8));
        // Paint covers the whole surface with the gradient just set and needs no path, unlike the
        // fills elsewhere.
        cairo_paint(cr);
        for (int i = 0; i < 18; ++i) {
            // Fixed steps wrapped at the canvas size scatter the bubbles the same way on each run.
            // For i = 7 they give (411, 897), which lies in the strip kept clear around y = 900,
            // so that bubble is left out and the others keep their places.
            double x = std::fmod(i * 173.0, w), y = std::fmod(i * 311.0, h);
            // The loading label sits at 380 points from the bottom: keep it clear.
            if (std::fabs(y - (h - 380)) < 80 && std::fabs(x - w / 2) < 180) continue;
            // The size varies from 22 to 51 and the colours repeat after six, so both depend on
            // the index alone.
            colourBubble(cr, i % 6, x, y, 22 + (i * 7) % 30, true);
        }
        // Drawn after the bubbles, so it hides those behind it. It spans 110 to 690 across,
        // centred in 800, and ends at y = 700, above the clear strip that starts at 820. The two
        // lines of text use fixed positions inside it and must move with it.
        panel(cr, 110, 440, 580, 260, 60, rgb(0xFFFFFF), rgb(0xE8F0FF), rgb(0x2A3A8A), 6);
        text(cr, "QUORVANE", w / 2, 540, 84, rgb(0xFF6A3A), rgb(0x5A1A0A), 5, Face::Bold, rgb(0xE8202E));
        text(cr, "games", w / 2, 630, 40, rgb(0x2A3A8A), rgb(0xFFFFFF), 0);
    });
}

} // namespace contentgen
