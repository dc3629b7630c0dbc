// Pictures of the in-level heads-up display: the top and bottom bars, the
// progress bar, the goal icons, the launcher's boxes, praise words.
#include "tools/contentgen/Art.h"
#include "tools/contentgen/Paint.h"
#include "tools/contentgen/Palette.h"
#include "tools/contentgen/UiKit.h"

#include <cmath>

namespace contentgen {

static void woodBar(cairo_t* cr, double w, double h, bool top)
{
    // A candy-wood bar with a gold trim on the side that faces the board.
    double y0 = top ? 0 : 14, y1 = top ? h - 14 : h;
    cairo_rectangle(cr, 0, y0, w, y1 - y0);
    linearFill(cr, 0, y0, 0, y1, rgb(0x7A3FB8), rgb(0x4A1F80));
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) {
        cairo_rectangle(cr, i * w / 12 + 4, y0 + 6, w / 12 - 8, 3);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
        cairo_fill(cr);
    }
    double trim = top ? h - 16 : 2;
    cairo_move_to(cr, 0, trim + 7);
    for (int i = 0; i <= 24; ++i) {
        double x = i * w / 24;
        cairo_line_to(cr, x, trim + 7 + (top ? 1 : -1) * 6 * std::sin(i * M_PI / 2));
    }
    cairo_line_to(cr, w, top ? 0 : h);
    cairo_line_to(cr, 0, top ? 0 : h);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, trim, w, 14);
    linearFill(cr, 0, trim, 0, trim + 14, rgb(0xFFE27A), rgb(0xD0901A));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, trim, w, 14);
    setColour(cr, rgb(0x6A3A05));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void addHudArt(Art& a)
{
    // 84 high: its lower edge lies just above the ceiling line the top row
    // hangs from (85 below the top), so no bubble of the first row is under it.
    a.add("GameTop.png", 800, 84, [](cairo_t* cr, double w, double h) {
        woodBar(cr, w, h, true);
        // Plates for the score on the left and the goal on the right.
        panel(cr, 20, 8, 200, 56, 26, rgb(0x2A0F50, 0.75), rgb(0x1A0838, 0.75), rgb(0xFFD23A), 2.5, false);
        panel(cr, 610, 6, 176, 60, 28, rgb(0x2A0F50, 0.75), rgb(0x1A0838, 0.75), rgb(0xFFD23A), 2.5, false);
    });
    // The game stretches the bottom bar 800 / 570 times in x to fill the
    // screen, and keeps the prop holders on it round. The ground is drawn at
    // the design width and squeezed into the picture, so the stretch gives
    // it back its shape.
    a.add("GameBottom.png", 570, 110, [](cairo_t* cr, double pw, double h) {
        cairo_scale(cr, pw / 800.0, 1.0);
        double w = 800;
        // Grassy ground with a soft hill under the launcher.
        cairo_move_to(cr, 0, 24);
        cairo_curve_to(cr, w * 0.3, 6, w * 0.7, 6, w, 24);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        linearFill(cr, 0, 6, 0, h, rgb(0x8EE04A), rgb(0x3F8F22));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x2A5A12));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        for (int i = 0; i < 56; ++i) {
            double x = 6 + i * (w - 12) / 55, y = 24 - 14 * std::sin(M_PI * x / w) + 4;
            cairo_move_to(cr, x - 4, y + 6);
            cairo_line_to(cr, x, y - 6 - (i % 3) * 2);
            cairo_line_to(cr, x + 4, y + 6);
            setColour(cr, rgb(i % 2 ? 0x6ACB35 : 0x9AEA5A));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, h - 36, w, 36);
        linearFill(cr, 0, h - 36, 0, h, rgb(0x9A6A3A), rgb(0x6A3F1A));
        cairo_fill(cr);
    });
    a.add("GameProgressBG.png", 380, 34, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
        linearFill(cr, 0, 0, 0, h, rgb(0x1A0A30), rgb(0x3A1A60));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0xFFD23A));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    a.add("GameProgress.png", 370, 24, [](cairo_t* cr, double w, double h) {
        roundedRect(cr, 0, 0, w, h, h / 2);
        linearFill(cr, 0, 0, 0, h, rgb(0xB8FF6A), rgb(0x3FB81A));
        cairo_fill(cr);
        roundedRect(cr, 6, 3, w - 12, h * 0.35, h * 0.18);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_fill(cr);
    });
    a.add("starNo.png", 44, 44, [](cairo_t* cr, double w, double) { iconStar(cr, w / 2, w / 2, w * 0.44, false); });
    // The star that flies to the bar: large in the middle of the screen, and
    // at the fifth of its size it ends on the bar a little larger than the
    // grey mark it covers, with a bright rim that stands out on it.
    a.add("ScoreStar.png", 220, 220, [](cairo_t* cr, double w, double) {
        radialFill(cr, w / 2, w / 2, w / 2, rgb(0xFFF6B0, 0.9), rgb(0xFFD23A, 0.0));
        cairo_paint(cr);
        double r = w * 0.4;
        starPath(cr, w / 2, w / 2 + r * 0.08, r, r * 0.48);
        setColour(cr, rgb(0xFFFFFF));
        cairo_set_line_width(cr, w * 0.09);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        iconStar(cr, w / 2, w / 2, r, true);
    });
    a.add("star.png", 48, 48, [](cairo_t* cr, double w, double) { iconStar(cr, w / 2, w / 2, w * 0.45, true); });
    a.add("birdIcon.png", 72, 72, [](cairo_t* cr, double w, double) { iconBird(cr, w / 2, w / 2, w * 0.42, rgb(0xFF6A4A)); });
    a.add("water.png", 52, 64, [](cairo_t* cr, double w, double h) { iconDrop(cr, w / 2, h / 2, h * 0.45); });
    a.add("WaterIcon.png", 90, 90, [](cairo_t* cr, double w, double) { iconDrop(cr, w / 2, w / 2, w * 0.42); });
    // 94 across: the colour ball and vine holders stand 50 above the bottom
    // edge, so the whole disc and its shadow stay on the screen.
    a.add("PropBottom.png", 94, 94, [](cairo_t* cr, double w, double) {
        cairo_arc(cr, w / 2, w / 2 + 2, w / 2 - 2, 0, 2 * M_PI);
        setColour(cr, rgb(0x1A3A0A, 0.5));
        cairo_fill(cr);
        cairo_arc(cr, w / 2, w / 2, w / 2 - 4, 0, 2 * M_PI);
        linearFill(cr, 0, 0, 0, w, rgb(0x4A2A80), rgb(0x2A1050));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0xFFD23A));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    });
    a.add("Lock.png", 64, 64, [](cairo_t* cr, double w, double) { iconLock(cr, w / 2, w / 2, w * 0.45); });
    // The launcher corner. The game stands the next-bubble box on its lower
    // edge, so the box is centred on the next bubble; it is a ring, open in
    // the middle, so the bubble inside is seen whole although the box is
    // drawn over it.
    a.add("NextBallBox.png", 100, 100, [](cairo_t* cr, double w, double) {
        double c = w / 2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, c, c, c - 3, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, c, c, 37, 2 * M_PI, 0);
        radialFill(cr, c, c, c, rgb(0xB890FF, 0.55), rgb(0x4A1F80, 0.85));
        cairo_fill(cr);
        cairo_arc(cr, c, c, c - 3, 0, 2 * M_PI);
        setColour(cr, rgb(0xFFD23A));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_arc(cr, c, c, 37, 0, 2 * M_PI);
        setColour(cr, rgb(0xFFE8A0));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
    // The ribbon rests on top of the box's ring (the game anchors it below
    // its own lower edge).
    a.add("BoxHeader.png", 110, 34, [](cairo_t* cr, double w, double h) {
        ribbon(cr, 12, 3, w - 24, h - 12, rgb(0xF25A9C));
        text(cr, "NEXT", w / 2, h / 2 - 3, 15, rgb(0xFFFFFF), rgb(0x6A0A38), 1.5);
    });
    // The moves badge stands left of the next bubble (the game anchors it by
    // its right edge). Its disc is centred 7 below the picture's centre,
    // where the swap arrows turn; the count is centred on the picture, so it
    // sits in the upper half of the disc, above the "MOVES" label.
    a.add("moveNumber.png", 100, 114, [](cairo_t* cr, double w, double h) {
        double cx = w / 2, cy = h / 2 + 7;
        roundButton(cr, cx, cy, 40, rgb(0x2F8FE8));
        text(cr, "MOVES", cx, cy + 25, 12, rgb(0xFFFFFF), rgb(0x0A2A5A), 1.5);
    });
    // Two arrows chasing each other round the badge's rim, outside the disc,
    // so they never cross the count or the label.
    a.add("changeBallButton.png", 104, 104, [](cairo_t* cr, double w, double) {
        double c = w / 2, r = 46;
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int k = 0; k < 2; ++k) {
            double a0 = k * M_PI + 0.3, a1 = a0 + M_PI - 0.75;
            for (int pass = 0; pass < 2; ++pass) {
                cairo_arc(cr, c, c, r, a0, a1);
                setColour(cr, pass ? rgb(0xFFFFFF) : rgb(0x0A2A5A, 0.8));
                cairo_set_line_width(cr, pass ? 4 : 7);
                cairo_stroke(cr);
            }
            double ax = c + std::cos(a1) * r, ay = c + std::sin(a1) * r;
            double tx = -std::sin(a1), ty = std::cos(a1);
            cairo_move_to(cr, ax + tx * 10, ay + ty * 10);
            cairo_line_to(cr, ax - ty * 7, ay + tx * 7);
            cairo_line_to(cr, ax + ty * 7, ay - tx * 7);
            cairo_close_path(cr);
            setColour(cr, rgb(0xFFFFFF));
            cairo_fill_preserve(cr);
            setColour(cr, rgb(0x0A2A5A, 0.8));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    });
    a.add("CSBs/StepRecouse/stepClose.png", 96, 96, [](cairo_t* cr, double w, double) { iconClose(cr, w / 2, w / 2, w * 0.42); });
    a.add("CSBs/SetResouce/GameSet.png", 88, 88, [](cairo_t* cr, double w, double) {
        roundButton(cr, w / 2, w / 2, w * 0.44, rgb(0x7A3FB8));
        iconGear(cr, w / 2, w / 2, w * 0.26);
    });
    // The ceiling the bubbles hang from, centred on the ceiling line: the
    // awning is all above the line, so it never covers the first row; at
    // the start of a level the top bar's gold edge stands in front of it.
    a.add("Ding.png", 800, 40, [](cairo_t* cr, double w, double h) {
        double bottom = h / 2;
        cairo_rectangle(cr, 0, 0, w, bottom - 10);
        linearFill(cr, 0, 0, 0, bottom - 10, rgb(0xFFE27A), rgb(0xD0901A));
        cairo_fill(cr);
        for (int i = 0; i < 16; ++i) {
            cairo_arc(cr, (i + 0.5) * w / 16, bottom - 10, 7, 0, M_PI);
            setColour(cr, rgb(i % 2 ? 0xF25A9C : 0xFFFFFF));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, 0, w, bottom - 10);
        setColour(cr, rgb(0x8A4A05));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
    a.add("shadom.png", 160, 44, [](cairo_t* cr, double w, double h) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, w / 2, h / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        radialFill(cr, w / 2, h / 2, w / 2, rgb(0x000000, 0.7), rgb(0x000000, 0));
        cairo_fill(cr);
    });
    a.add("add3Ball.png", 110, 70, [](cairo_t* cr, double w, double h) {
        panel(cr, 6, 6, w - 12, h - 12, 26, rgb(0x7BE04A), rgb(0x2F9A1A), rgb(0x1A4A0A), 3);
        text(cr, "+3", w / 2, h / 2 - 2, 36, rgb(0xFFFFFF), rgb(0x1A4A0A), 3);
    });
    const char* temps[3] = {"TempX3.png", "TempX4.png", "TempX5.png"};
    const unsigned tempColours[3] = {0xFFB020, 0xFF6A20, 0xE8202E};
    for (int i = 0; i < 3; ++i) {
        std::string label = "x" + std::to_string(i + 3);
        unsigned col = tempColours[i];
        a.add(temps[i], 90, 64, [label, col](cairo_t* cr, double w, double h) {
            starPath(cr, w / 2, h / 2 + 2, h * 0.5, h * 0.36, 12);
            linearFill(cr, 0, 0, 0, h, lighter(rgb(col), 0.3), darker(rgb(col), 0.1));
            cairo_fill_preserve(cr);
            setColour(cr, darker(rgb(col), 0.6));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            text(cr, label, w / 2, h / 2 + 1, 26, rgb(0xFFFFFF), darker(rgb(col), 0.6), 2.5);
        });
    }
    struct Word { const char* name; const char* text; unsigned top, bottom; };
    const Word words[3] = {{"good.png", "Good!", 0xFFF27A, 0xFFA010},
                           {"nice.png", "Nice!", 0xB8FF7A, 0x2FB81A},
                           {"wonderfull.png", "Wonderful!", 0xFFB0E8, 0xE82A9A}};
    for (const auto& wd : words) {
        Word w0 = wd;
        a.add(wd.name, 300, 90, [w0](cairo_t* cr, double w, double h) {
            caption(cr, w, h, w0.text, rgb(w0.top), rgb(w0.bottom), 60);
        });
    }
}

} // namespace contentgen
