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
    a.add("GameTop.png", 800, 96, [](cairo_t* cr, double w, double h) {
        woodBar(cr, w, h, true);
        // Plates for the score on the left and the goal on the right.
        panel(cr, 20, 12, 200, 56, 26, rgb(0x2A0F50, 0.75), rgb(0x1A0838, 0.75), rgb(0xFFD23A), 2.5, false);
        panel(cr, 610, 10, 176, 60, 28, rgb(0x2A0F50, 0.75), rgb(0x1A0838, 0.75), rgb(0xFFD23A), 2.5, false);
    });
    a.add("GameBottom.png", 570, 110, [](cairo_t* cr, double w, double h) {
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
        for (int i = 0; i < 40; ++i) {
            double x = 6 + i * (w - 12) / 39, y = 24 - 14 * std::sin(M_PI * x / w) + 4;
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
    a.add("ScoreStar.png", 64, 64, [](cairo_t* cr, double w, double) { iconStar(cr, w / 2, w / 2, w * 0.45, true); });
    a.add("star.png", 48, 48, [](cairo_t* cr, double w, double) { iconStar(cr, w / 2, w / 2, w * 0.45, true); });
    a.add("birdIcon.png", 72, 72, [](cairo_t* cr, double w, double) { iconBird(cr, w / 2, w / 2, w * 0.42, rgb(0xFF6A4A)); });
    a.add("water.png", 52, 64, [](cairo_t* cr, double w, double h) { iconDrop(cr, w / 2, h / 2, h * 0.45); });
    a.add("WaterIcon.png", 90, 90, [](cairo_t* cr, double w, double) { iconDrop(cr, w / 2, w / 2, w * 0.42); });
    a.add("PropBottom.png", 104, 104, [](cairo_t* cr, double w, double) {
        cairo_arc(cr, w / 2, w / 2 + 3, w / 2 - 4, 0, 2 * M_PI);
        setColour(cr, rgb(0x1A3A0A, 0.5));
        cairo_fill(cr);
        cairo_arc(cr, w / 2, w / 2, w / 2 - 5, 0, 2 * M_PI);
        linearFill(cr, 0, 0, 0, w, rgb(0x4A2A80), rgb(0x2A1050));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0xFFD23A));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    });
    a.add("Lock.png", 64, 64, [](cairo_t* cr, double w, double) { iconLock(cr, w / 2, w / 2, w * 0.45); });
    a.add("NextBallBox.png", 100, 100, [](cairo_t* cr, double w, double) {
        cairo_arc(cr, w / 2, w / 2, w / 2 - 4, 0, 2 * M_PI);
        radialFill(cr, w / 2, w / 2, w / 2, rgb(0xFFFFFF, 0.35), rgb(0x6A3FB8, 0.7));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0xFFD23A));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    });
    a.add("BoxHeader.png", 110, 34, [](cairo_t* cr, double w, double h) {
        ribbon(cr, 12, 3, w - 24, h - 12, rgb(0xF25A9C));
        text(cr, "NEXT", w / 2, h / 2 - 3, 15, rgb(0xFFFFFF), rgb(0x6A0A38), 1.5);
    });
    a.add("moveNumber.png", 104, 104, [](cairo_t* cr, double w, double) {
        roundButton(cr, w / 2, w / 2 - 2, w / 2 - 6, rgb(0x2F8FE8));
        text(cr, "MOVES", w / 2, w - 20, 12, rgb(0xFFFFFF), rgb(0x0A2A5A), 1.5);
    });
    a.add("changeBallButton.png", 80, 80, [](cairo_t* cr, double w, double) {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.0);
        cairo_paint(cr);
        cairo_save(cr);
        cairo_translate(cr, w / 2, w / 2);
        cairo_scale(cr, 1, 1);
        cairo_translate(cr, -w / 2, -w / 2);
        cairo_arc(cr, w / 2, w / 2, w / 2 - 3, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.15);
        cairo_fill(cr);
        iconArrows(cr, w / 2, w / 2, w * 0.48);
        cairo_restore(cr);
    });
    a.add("CSBs/StepRecouse/stepClose.png", 96, 96, [](cairo_t* cr, double w, double) { iconClose(cr, w / 2, w / 2, w * 0.42); });
    a.add("CSBs/SetResouce/GameSet.png", 88, 88, [](cairo_t* cr, double w, double) {
        roundButton(cr, w / 2, w / 2, w * 0.44, rgb(0x7A3FB8));
        iconGear(cr, w / 2, w / 2, w * 0.26);
    });
    a.add("Ding.png", 800, 40, [](cairo_t* cr, double w, double h) {
        // The ceiling the bubbles hang from: a scalloped awning.
        cairo_rectangle(cr, 0, 0, w, h * 0.45);
        linearFill(cr, 0, 0, 0, h * 0.45, rgb(0xFFE27A), rgb(0xD0901A));
        cairo_fill(cr);
        for (int i = 0; i < 16; ++i) {
            cairo_arc(cr, (i + 0.5) * w / 16, h * 0.45, w / 32, 0, M_PI);
            setColour(cr, rgb(i % 2 ? 0xF25A9C : 0xFFFFFF));
            cairo_fill(cr);
        }
        cairo_rectangle(cr, 0, 0, w, h * 0.45);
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
