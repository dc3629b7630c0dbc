// The report's chart: two panels over the levels. On top the player model's
// win rate (bars, red where it is more than ten points off) against the
// target curve (black line), with the strong bot's win rate (green line);
// below, the budget (grey) and the median steps of both players' wins.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/bot/levelcheck/LevelReport.h"

namespace levelcheck {

namespace {

// Cairo's y grows downward and the sizes are pixels, so these leave each panel 1710 wide and 325
// high: (820 - 50 - 70 - 50) / 2. The bottom margin has to hold two rows of labels, the level
// numbers 16 below the panel and the section names 36 below it.
constexpr double kWidth = 1800, kHeight = 820;
constexpr double kLeft = 70, kRight = 20, kTop = 50, kGap = 70, kBottom = 50;

// Draws in whatever colour is the current source, with y as the baseline. For centred text the x
// bearing is taken off as well as half the width, since the ink need not start at the pen
// position.
void text(cairo_t* cr, double x, double y, const std::string& s, double size, bool centred = false) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, centred ? x - e.width / 2 - e.x_bearing : x, y);
    cairo_show_text(cr, s.c_str());
}

}  // namespace

// Paints in layers, so order matters: bands and grid first, then bars, then lines and marks over
// them. Drawing calls are not checked one by one; the status of the PNG write decides the result.
bool drawChart(const std::string& path, const Report& report, std::string& error) {
    const std::vector<LevelRow>& levels = report.rows;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kWidth),
                                                          static_cast<int>(kHeight));
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // Takes the range from the two ends, which relies on the rows being in rising level order, as
    // buildReport leaves them. An empty report becomes a single slot, so the width of a bar never
    // divides by zero.
    int first = levels.empty() ? 1 : levels.front().level;
    int last = levels.empty() ? 1 : levels.back().level;
    int span = last - first + 1;
    double plotW = kWidth - kLeft - kRight;
    double panelH = (kHeight - kTop - kGap - kBottom) / 2;
    double barW = plotW / span;
    auto xOf = [&](int level) { return kLeft + (level - first) * barW; };

    // Starting at 1 makes the rounded top at least 20, so the heights below never divide by zero.
    // A largest budget of 47 gives 66 / 20 * 20 = 60, while 40 stays 40; a multiple of 20 also
    // keeps the four tick steps whole, here 15, 30, 45 and 60.
    int maxSteps = 1;
    for (const LevelRow& s : levels) maxSteps = std::max({maxSteps, s.strong.stepsBudget, s.model.stepsBudget});
    maxSteps = (maxSteps + 19) / 20 * 20;  // ticks at round numbers

    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, kLeft, 30, "Player model's first-attempt win rate against the target curve (top); steps used against the budget (bottom)", 18);

    for (int panel = 0; panel < 2; ++panel) {
        double y0 = kTop + panel * (panelH + kGap);
        // Sections count from zero here and are cut to the levels shown: for levels 35 to 90 the
        // loop runs 0 to 2, and the first band covers just 35 to 40.
        for (int sec = (first - 1) / 40; sec <= (last - 1) / 40; ++sec) {
            int a = std::max(first, sec * 40 + 1), b = std::min(last, sec * 40 + 40);
            if (sec % 2 == 0) {
                cairo_set_source_rgb(cr, 0.95, 0.95, 0.97);
                cairo_rectangle(cr, xOf(a), y0, (b - a + 1) * barW, panelH);
                cairo_fill(cr);
            }
            if (panel == 1) {
                cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
                text(cr, xOf(a) + (b - a + 1) * barW / 2, y0 + panelH + 36, "section " + std::to_string(sec + 1), 13,
                     true);
            }
        }
        cairo_set_line_width(cr, 1);
        for (int i = 0; i <= 4; ++i) {
            double y = y0 + panelH - panelH * i / 4;
            cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
            cairo_move_to(cr, kLeft, y);
            cairo_line_to(cr, kLeft + plotW, y);
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
            std::string label = panel == 0 ? std::to_string(25 * i) + " %" : std::to_string(maxSteps * i / 4);
            text(cr, 8, y + 4, label, 12);
        }
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        text(cr, kLeft, y0 - 8,
             panel == 0 ? "win rate: player model (bars; red when more than 10 points off), target (black), strong bot (green)"
                        : "steps: budget (grey), median win of the strong bot (green) and of the player model (blue)",
             13);
    }

    // Leaves a pixel between bars when a slot is wider than 3, and never goes below one pixel, so
    // that bars stay visible with very many levels.
    double w = std::max(1.0, barW - (barW > 3 ? 1 : 0));
    double y0 = kTop;
    for (const LevelRow& s : levels) {
        double h = panelH * s.model.winRate();
        if (std::abs(s.miss()) > 10) cairo_set_source_rgb(cr, 0.85, 0.3, 0.25);
        else cairo_set_source_rgb(cr, 0.35, 0.55, 0.85);
        double x = xOf(s.level);
        // A win rate near zero still gets a stub 3 pixels high, so a level that was run and lost
        // differs from a gap in the level numbers.
        if (h < 1.5) cairo_rectangle(cr, x, y0 + panelH - 3, w, 3);
        else cairo_rectangle(cr, x, y0 + panelH - h, w, h);
        cairo_fill(cr);
    }
    // Joins the slot centres, with valueOf giving a share from 0 to 1. It captures y0 by
    // reference, so both calls must come before y0 moves to the lower panel.
    auto line = [&](auto valueOf, double r, double g, double b, double width) {
        cairo_set_source_rgb(cr, r, g, b);
        cairo_set_line_width(cr, width);
        bool started = false;
        for (const LevelRow& s : levels) {
            double y = y0 + panelH - panelH * valueOf(s);
            double x = xOf(s.level) + barW / 2;
            if (started) cairo_line_to(cr, x, y);
            else cairo_move_to(cr, x, y);
            started = true;
        }
        cairo_stroke(cr);
    };
    line([](const LevelRow& s) { return s.strong.winRate(); }, 0.15, 0.6, 0.25, 1.5);
    line([](const LevelRow& s) { return s.target.rate / 100.0; }, 0.05, 0.05, 0.05, 2.0);

    y0 = kTop + panelH + kGap;
    for (const LevelRow& s : levels) {
        double x = xOf(s.level);
        double hb = panelH * std::max(s.strong.stepsBudget, s.model.stepsBudget) / maxSteps;
        cairo_set_source_rgb(cr, 0.8, 0.8, 0.82);
        cairo_rectangle(cr, x, y0 + panelH - hb, w, hb);
        cairo_fill(cr);
        // A median of zero draws no mark. The model's mark is painted second and covers the strong
        // bot's where the two coincide.
        auto mark = [&](double used, double r, double g, double b) {
            if (used <= 0) return;
            double y = y0 + panelH - panelH * used / maxSteps;
            cairo_set_source_rgb(cr, r, g, b);
            cairo_rectangle(cr, x, y - 1.5, w, 3);
            cairo_fill(cr);
        };
        mark(s.strong.medianStepsUsed, 0.15, 0.6, 0.25);
        mark(s.model.medianStepsUsed, 0.2, 0.35, 0.85);
    }
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    // Thins the level numbers so they don't overlap: 160 levels starting at 1 are labelled 1, 21,
    // 41 and so on, plus 160, because the last level is labelled whatever the step.
    int every = span > 100 ? 20 : span > 30 ? 5 : 1;
    for (int l = first; l <= last; ++l)
        if ((l - first) % every == 0 || l == last) text(cr, xOf(l) + barW / 2, y0 + panelH + 16, std::to_string(l), 11, true);

    cairo_destroy(cr);
    // The surface has to outlive this write, and it is released before the status is tested so
    // that the failing path frees it too.
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write the chart '" + path + "': " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace levelcheck
