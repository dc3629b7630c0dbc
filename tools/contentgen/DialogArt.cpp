// The building blocks of the dialogs: panels, plates, ribbons, buttons and
// the tutorial page frame, under "CSBs/Common/".
#include "tools/contentgen/Art.h"
#include "tools/contentgen/Paint.h"
#include "tools/contentgen/Scenery.h"
#include "tools/contentgen/UiKit.h"

#include <cmath>
#include <string>

namespace contentgen {

namespace {

// Paints one strip of hills from its top edge down to the bottom of the picture. Bands must be
// painted in rising order, as each covers the lower part of the one before. The colour tables have
// three entries, so band has to be 0, 1 or 2. With h = 1280 the strips start at 704, 857.6 and
// 1011.2.
void hillsForTitle(cairo_t* cr, double w, double h, int band)
{
    const unsigned tops[3] = {0xB8F07A, 0x8EE04A, 0x5AB83A};
    const unsigned bottoms[3] = {0x8EE04A, 0x3F9A2A, 0x2A6A1A};
    double y = h * (0.55 + band * 0.12);
    hills(cr, w, y, h - y, rgb(tops[band]), rgb(bottoms[band]), 40 + band, 60);
}

// Shared by all the dialog frames, whatever their size: margins are fixed in pixels and only the
// middle grows, so borders look equally thick on each panel.
void dialogPanel(cairo_t* cr, double w, double h, Rgb top, Rgb bottom)
{
    // Outer candy frame, inner cream card.
    panel(cr, 8, 8, w - 16, h - 20, 48, top, bottom, darker(bottom, 0.55), 5);
    // The card leaves 34 free at each side, 70 at the top and 54 at the bottom. In the 660 x 860
    // panel it is 592 x 736.
    panel(cr, 34, 70, w - 68, h - 124, 32, rgb(0xFFF9EC), rgb(0xFFE9C4), rgb(0xC88A4A), 3, false);
    // Seven dots along the top edge of the frame, from 60 to w - 60. Dividing by 6, the number of
    // gaps, puts the last one exactly at the right end; at w = 660 they are 90 apart.
    for (int i = 0; i < 7; ++i) {
        cairo_arc(cr, 60 + i * (w - 120) / 6, 40, 6, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_fill(cr);
    }
}

} // namespace

// Registers each picture under its path with a size and a function that paints it. The painters
// work from the w and h they are handed, but many also hold fixed offsets, so a changed size calls
// for a look at those numbers. The paths are the keys by which pictures are found; renaming one
// means changing its users too.
void addDialogArt(Art& a)
{
    a.add("CSBs/Common/panelL.png", 660, 860, [](cairo_t* cr, double w, double h) { dialogPanel(cr, w, h, rgb(0x7A5AE8), rgb(0x4A2AB0)); });
    a.add("CSBs/Common/panelM.png", 640, 620, [](cairo_t* cr, double w, double h) { dialogPanel(cr, w, h, rgb(0x7A5AE8), rgb(0x4A2AB0)); });
    a.add("CSBs/Common/panelS.png", 580, 460, [](cairo_t* cr, double w, double h) { dialogPanel(cr, w, h, rgb(0x7A5AE8), rgb(0x4A2AB0)); });
    // The same frame in other colours: warm for winning, dull blue for the two losing panels.
    a.add("CSBs/Common/panelWin.png", 660, 700, [](cairo_t* cr, double w, double h) { dialogPanel(cr, w, h, rgb(0xFFB020), rgb(0xE06A10)); });
    a.add("CSBs/Common/panelLoseTall.png", 660, 860, [](cairo_t* cr, double w, double h) { dialogPanel(cr, w, h, rgb(0x5A7AB8), rgb(0x2A3A78)); });
    a.add("CSBs/Common/panelLose.png", 640, 620, [](cairo_t* cr, double w, double h) { dialogPanel(cr, w, h, rgb(0x5A7AB8), rgb(0x2A3A78)); });
    a.add("CSBs/Common/innerCard.png", 560, 400, [](cairo_t* cr, double w, double h) {
        panel(cr, 4, 4, w - 8, h - 10, 30, rgb(0xFFFFFF), rgb(0xFFF0D8), rgb(0xE0B070), 3, false);
    });
    a.add("CSBs/Common/plate.png", 520, 190, [](cairo_t* cr, double w, double h) {
        panel(cr, 4, 4, w - 8, h - 10, 30, rgb(0xFFE2A8), rgb(0xF2C47A), rgb(0xB8783A), 3, false);
    });
    a.add("CSBs/Common/row.png", 700, 210, [](cairo_t* cr, double w, double h) {
        panel(cr, 6, 6, w - 12, h - 16, 30, rgb(0xFFF9EC), rgb(0xFFE3B8), rgb(0xC88A4A), 4);
    });
    a.add("CSBs/Common/card.png", 250, 210, [](cairo_t* cr, double w, double h) {
        panel(cr, 6, 6, w - 12, h - 16, 26, rgb(0x7A5AE8), rgb(0x4A2AB0), rgb(0x2A1070), 4);
    });
    // Uses the width for both directions, so the picture must stay square. The same holds for the
    // other painters here that leave their height unnamed.
    a.add("CSBs/Common/slot.png", 140, 140, [](cairo_t* cr, double w, double) {
        cairo_arc(cr, w / 2, w / 2, w / 2 - 6, 0, 2 * M_PI);
        radialFill(cr, w / 2, w / 2, w / 2, rgb(0xFFFFFF), rgb(0xFFE0A8));
        // Keeps the circle as the current path so that the stroke below can outline it; a plain
        // cairo_fill would clear it.
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0xD0901A));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    });
    a.add("CSBs/Common/bar.png", 360, 40, [](cairo_t* cr, double w, double h) {
        // A corner radius of half the height turns the ends into half circles.
        roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
        linearFill(cr, 0, 0, 0, h, rgb(0xB8FF6A), rgb(0x3FB81A));
        cairo_fill(cr);
        // A pale strip across the upper part, 12 high with rounded ends, gives the bar its shine.
        roundedRect(cr, 10, 6, w - 20, h * 0.3, h * 0.15);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_fill(cr);
    });
    // Larger than bar.png by 12 in both directions, so a bar centred on it shows a rim of 6 all
    // round. Resize the two together.
    a.add("CSBs/Common/barBg.png", 372, 52, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
        setColour(cr, rgb(0x5A3A2A));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x3A1E0E));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    for (const auto& [name, colour] : {std::pair<const char*, unsigned>{"green", 0x4CC23A}, {"orange", 0xFF9A1F},
                                       {"blue", 0x2F8FE8}, {"pink", 0xF25A9C}, {"grey", 0x9AA0A8}}) {
        // C++17 does not let a lambda capture a structured binding, so the colour is copied to a
        // plain variable first.
        unsigned c = colour;
        // The table's name becomes part of the path, for example "CSBs/Common/btn_green.png".
        a.add(std::string("CSBs/Common/btn_") + name + ".png", 300, 104,
              [c](cairo_t* cr, double w, double h) { pillButton(cr, w, h, rgb(c)); });
    }
    a.add("CSBs/Common/btnClose.png", 92, 92, [](cairo_t* cr, double w, double) { iconClose(cr, w / 2, w / 2, w * 0.42); });
    a.add("CSBs/Common/btnHome.png", 120, 120, [](cairo_t* cr, double w, double) {
        roundButton(cr, w / 2, w / 2, w * 0.44, rgb(0x2F8FE8));
        iconHome(cr, w / 2, w / 2, w * 0.28);
    });
    a.add("CSBs/Common/btnPlayRound.png", 140, 140, [](cairo_t* cr, double w, double) {
        roundButton(cr, w / 2, w / 2, w * 0.44, rgb(0x4CC23A));
        iconPlay(cr, w / 2 + 4, w / 2, w * 0.3);
    });
    // The three ribbons differ only in colour. Keep their sizes and offsets equal, so that one can
    // replace another without moving the text on it.
    a.add("CSBs/Common/ribbon.png", 560, 120, [](cairo_t* cr, double w, double h) { ribbon(cr, 70, 16, w - 140, h - 44, rgb(0xF25A9C)); });
    a.add("CSBs/Common/ribbonBlue.png", 560, 120, [](cairo_t* cr, double w, double h) { ribbon(cr, 70, 16, w - 140, h - 44, rgb(0x2F8FE8)); });
    a.add("CSBs/Common/ribbonGreen.png", 560, 120, [](cairo_t* cr, double w, double h) { ribbon(cr, 70, 16, w - 140, h - 44, rgb(0x4CC23A)); });
    // The earned and the empty star share size and radius, so one covers the other exactly; only
    // the last argument differs.
    a.add("CSBs/Common/bigStar.png", 150, 150, [](cairo_t* cr, double w, double) { iconStar(cr, w / 2, w / 2, w * 0.46, true); });
    a.add("CSBs/Common/bigStarNone.png", 150, 150, [](cairo_t* cr, double w, double) { iconStar(cr, w / 2, w / 2, w * 0.46, false); });
    a.add("CSBs/Common/sparkle.png", 60, 60, [](cairo_t* cr, double w, double) {
        // A star with four points, 28 at the tips and only 7.5 between them, which makes the rays
        // thin.
        starPath(cr, w / 2, w / 2, w / 2 - 2, w / 8, 4);
        radialFill(cr, w / 2, w / 2, w / 2, rgb(0xFFFFFF), rgb(0xFFE27A, 0.6));
        cairo_fill(cr);
    });
    a.add("CSBs/Common/banner.png", 760, 330, [](cairo_t* cr, double w, double h) {
        // The fill is 95% opaque, so a little of what lies behind the banner shows through.
        panel(cr, 10, 10, w - 20, h - 30, 50, rgb(0x7A5AE8, 0.95), rgb(0x4A2AB0, 0.95), rgb(0x2A1070), 5);
    });
    a.add("CSBs/Common/curtain.png", 420, 1280, [](cairo_t* cr, double w, double h) {
        // One half of the red stage curtain with its folds.
        for (int i = 0; i < 7; ++i) {
            double x0 = i * w / 7, x1 = (i + 1) * w / 7;
            // Each fold is one pixel wider than its share, so the next one overlaps it and no thin
            // gap shows where the edges fall between pixels.
            cairo_rectangle(cr, x0, 0, x1 - x0 + 1, h);
            // The gradient runs across a single fold, dark at both edges and bright in the middle,
            // so neighbours meet in the same dark red.
            cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
            cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.04, 0.08);
            cairo_pattern_add_color_stop_rgb(p, 0.5, 0.88, 0.16, 0.2);
            cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.04, 0.08);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            // The context holds its own reference to the pattern while it is the source. This
            // releases ours; without it every fold would leak one.
            cairo_pattern_destroy(p);
        }
        // The golden hem is painted last, over the lower end of the folds.
        cairo_rectangle(cr, 0, h - 60, w, 60);
        linearFill(cr, 0, h - 60, 0, h, rgb(0xFFD23A), rgb(0xC8801A));
        cairo_fill(cr);
    });
    a.add("CSBs/Common/door.png", 400, 1280, [](cairo_t* cr, double w, double h) {
        // One wing of a wooden gate.
        cairo_rectangle(cr, 0, 0, w, h);
        linearFill(cr, 0, 0, w, 0, rgb(0xB8783A), rgb(0x7A4A1A));
        cairo_fill(cr);
        // Five dark grooves split the wing into six boards. Starting at 1 and stopping before 6
        // leaves the outer edges without one.
        for (int i = 1; i < 6; ++i) {
            cairo_rectangle(cr, i * w / 6 - 2, 0, 4, h);
            cairo_set_source_rgba(cr, 0.25, 0.12, 0.02, 0.5);
            cairo_fill(cr);
        }
        // Two metal bands, each 48 high, centred at 256 and 1024.
        for (double y : {h * 0.2, h * 0.8}) {
            cairo_rectangle(cr, 0, y - 24, w, 48);
            setColour(cr, rgb(0x5A5A6A));
            cairo_fill(cr);
            for (int k = 0; k < 4; ++k) {
                // Four rivets from x = 30 to w - 30, with three gaps of about 113 between them.
                cairo_arc(cr, 30 + k * (w - 60) / 3, y, 8, 0, 2 * M_PI);
                setColour(cr, rgb(0xC8C8D8));
                cairo_fill(cr);
            }
        }
    });
    // The title's picture stands on the bottom of the screen and reaches
    // 640 above the design's top, so that tall phones see more sky, not black.
    a.add("CSBs/Common/titleBg.png", 800, 1920, [](cairo_t* cr, double w, double h) {
        // Of the 1920 rows the lower 1280 are the design's screen, which leaves 640 of extra sky.
        const double design = 1280, extra = h - design;
        // The sky runs over the full height, before the shift, so its colours have no seam where
        // the design area begins.
        linearFill(cr, 0, 0, 0, h, rgb(0x3AB0F0), rgb(0xBFF0FF));
        cairo_paint(cr);
        cairo_save(cr);
        // Moves the origin to the top of the design area, so the hills can be laid out for 1280.
        // The first strip then starts at 640 + 704 = 1344.
        cairo_translate(cr, 0, extra);
        for (int band = 0; band < 3; ++band)
            hillsForTitle(cr, w, design, band);
        cairo_restore(cr);
    });
    a.add("CSBs/Common/logo.png", 640, 300, [](cairo_t* cr, double w, double h) {
        text(cr, "Bubble", w / 2, 100, 120, rgb(0xFFF27A), rgb(0x5A1A80), 8, Face::Bold, rgb(0xFF9A1F));
        text(cr, "Birds", w / 2, 220, 110, rgb(0xB8FF7A), rgb(0x1A4A0A), 8, Face::Bold, rgb(0x2FB81A));
    });

    a.add("CSBs/Common/mapCloud.png", 300, 150, [](cairo_t* cr, double w, double h) {
        drawMotif(cr, Motif::Cloud, w, h, sectionTheme(1), 1);
    });
    a.add("CSBs/Common/feather.png", 44, 60, [](cairo_t* cr, double w, double h) {
        // Both curves run between the foot at (22, 57) and the tip at (26.4, 3). The second ends
        // where the first began, so the outline is closed without cairo_close_path.
        cairo_move_to(cr, w * 0.5, h * 0.95);
        cairo_curve_to(cr, w * 0.05, h * 0.6, w * 0.2, h * 0.15, w * 0.6, h * 0.05);
        cairo_curve_to(cr, w * 0.95, h * 0.35, w * 0.8, h * 0.7, w * 0.5, h * 0.95);
        linearFill(cr, 0, 0, w, h, rgb(0xFFB0D0), rgb(0xE84A8A));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x7A1A40));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    });
    a.add("CSBs/Common/clockPlate.png", 110, 40, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
        setColour(cr, rgb(0x2A1050, 0.85));
        cairo_fill(cr);
        // The clock sits at the left end, leaving the rest of the plate free.
        iconClock(cr, 18, h / 2, 12);
    });
    a.add("CSBs/Common/giftTag.png", 64, 64, [](cairo_t* cr, double w, double) { iconGift(cr, w / 2, w / 2 + 4, w * 0.36); });
    a.add("CSBs/Common/dayRing.png", 150, 150, [](cairo_t* cr, double w, double) {
        // The glowing ring around a daily reward already taken.
        cairo_arc(cr, w / 2, w / 2, w / 2 - 6, 0, 2 * M_PI);
        setColour(cr, rgb(0x4CC23A, 0.9));
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
    });
    a.add("CSBs/Common/check.png", 60, 60, [](cairo_t* cr, double w, double) { iconCheck(cr, w / 2, w / 2, w * 0.4); });
    a.add("CSBs/Common/divider.png", 720, 16, [](cairo_t* cr, double w, double h) {
        // The bar is 8 high with a corner radius of 4, so its ends are fully round.
        roundedRect(cr, 0, 4, w, h - 8, 4);
        setColour(cr, rgb(0xC88A4A));
        cairo_fill(cr);
    });
    // The word is part of the picture, so a change of wording has to be made here. The same goes
    // for the title below.
    a.add("CSBs/Renwu/Get.png", 160, 70, [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, ui::green(), "GET"); });
    a.add("CSBs/Common/tasksTitle.png", 360, 80, [](cairo_t* cr, double w, double h) {
        caption(cr, w, h, "Daily tasks", rgb(0xFFFFFF), rgb(0xFFE27A));
    });
    a.add("CSBs/Common/adFrame.png", 720, 300, [](cairo_t* cr, double w, double h) {
        panel(cr, 6, 6, w - 12, h - 16, 26, rgb(0xFFFFFF), rgb(0xEFEFEF), rgb(0xC88A4A), 3);
    });
    a.add("CSBs/Common/tag.png", 60, 90, [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, 0);
        cairo_line_to(cr, w, h);
        // The middle of the lower edge is pulled up to 70.2 of 90, which cuts the notch between
        // the two tails.
        cairo_line_to(cr, w / 2, h * 0.78);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        linearFill(cr, 0, 0, 0, h, rgb(0xF25A9C), rgb(0xB81A5A));
        cairo_fill(cr);
    });
    a.add("CSBs/Common/slotMachine.png", 620, 700, [](cairo_t* cr, double w, double h) {
        panel(cr, 10, 10, w - 20, h - 30, 60, rgb(0xFF6A5A), rgb(0xB81A2A), rgb(0x5A0A10), 6);
        // The reel window frame: the reels are 120 wide and 240 high.
        roundedRect(cr, 70, 200, w - 140, 280, 20);
        setColour(cr, rgb(0xFFD23A));
        cairo_fill(cr);
        for (int i = 0; i < 12; ++i) {
            // Twelve lamps from x = 40 to 580, in two alternating colours.
            cairo_arc(cr, 40 + i * (w - 80) / 11, 60, 9, 0, 2 * M_PI);
            setColour(cr, i % 2 ? rgb(0xFFF27A) : rgb(0xFFFFFF));
            cairo_fill(cr);
        }
        // Short marks on both sides at y = 340, half way down the window (200 + 280 / 2). The
        // second move starts a separate line, so one stroke draws both without joining them.
        cairo_move_to(cr, 60, 340);
        cairo_line_to(cr, 80, 340);
        cairo_move_to(cr, w - 60, 340);
        cairo_line_to(cr, w - 80, 340);
        setColour(cr, rgb(0x5A0A10));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    });
    // The number is how many coins are drawn, not the amount they stand for: 3, 5 and 8 coins for
    // 5, 15 and 30.
    for (const auto& [name, count] : {std::pair<const char*, int>{"CSBs/Common/coins5.png", 3}, {"CSBs/Common/coins15.png", 5},
                                      {"CSBs/Common/coins30.png", 8}}) {
        int n = count;
        // The amount is read from the path, and whatever contains neither "30" nor "15" becomes
        // "5". A further amount therefore needs its own test here.
        std::string amount = std::string(name).find("30") != std::string::npos ? "30" : std::string(name).find("15") != std::string::npos ? "15" : "5";
        // Both values are captured by copy, as the painter must not depend on variables that end
        // with this turn of the loop.
        a.add(name, 260, 160, [n, amount](cairo_t* cr, double w, double h) {
            // Coins go four to a row, and i / 4 is a whole-number division that raises each
            // further row by 26. Coin 5 is in column 1 of the second row, at (87, 67.2). Later
            // coins are painted over earlier ones.
            for (int i = 0; i < n; ++i)
                iconCoin(cr, w * 0.25 + (i % 4) * 22, h * 0.62 - (i / 4) * 26 - (i % 2) * 6, 32);
            text(cr, "x" + amount, w * 0.75, h * 0.5, 52, rgb(0xFFF27A), ui::ink(), 4, Face::Bold, rgb(0xFF9A1F));
        });
    }
    a.add("CSBs/Common/promo.png", 440, 260, [](cairo_t* cr, double w, double h) {
        panel(cr, 6, 6, w - 12, h - 16, 24, rgb(0x5AC8FA), rgb(0x2A5AC8), rgb(0x1A2A6A), 3);
        // Six spheres 60 apart, every second one 30 higher. The 5.0 matters: dividing by a whole 5
        // would give 0 for the first five and lose the blend from red to blue.
        for (int i = 0; i < 6; ++i)
            glossySphere(cr, 70 + i * 60, h * 0.62 - (i % 2) * 30, 26, mix(rgb(0xFF6A4A), rgb(0x4AC8FF), i / 5.0));
        text(cr, "Bubble Birds 2", w / 2, 50, 36, rgb(0xFFFFFF), rgb(0x1A2A6A), 3);
    });
    // A narrow column that rises above the settings button it was opened from.
    a.add("CSBs/Common/settingsPanel.png", 140, 430, [](cairo_t* cr, double w, double h) {
        panel(cr, 6, 6, w - 12, h - 16, 36, rgb(0x7A5AE8), rgb(0x4A2AB0), rgb(0x2A1070), 5);
    });
    a.add("CSBs/Common/pageArrow.png", 90, 90, [](cairo_t* cr, double w, double) {
        // An arrow pointing down with its tip at (45, 81): the outline goes from the tip up the
        // left side, round the shaft and back down the right.
        cairo_move_to(cr, w * 0.5, w * 0.9);
        cairo_line_to(cr, w * 0.15, w * 0.45);
        cairo_line_to(cr, w * 0.35, w * 0.45);
        cairo_line_to(cr, w * 0.35, w * 0.1);
        cairo_line_to(cr, w * 0.65, w * 0.1);
        cairo_line_to(cr, w * 0.65, w * 0.45);
        cairo_line_to(cr, w * 0.85, w * 0.45);
        cairo_close_path(cr);
        linearFill(cr, 0, 0, 0, w, rgb(0xFFF27A), rgb(0xFF9A1F));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x6A3A05));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
}

} // namespace contentgen
