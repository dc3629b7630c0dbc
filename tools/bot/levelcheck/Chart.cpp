// The report's chart: two panels over the levels, the bot's win rate on top
// (red below the 50 % line every level must reach) and the steps used by
// its wins against the level's budget below.
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/bot/levelcheck/LevelReport.h"

namespace levelcheck {

namespace {

constexpr double kWidth = 1800, kHeight = 820;
constexpr double kLeft = 70, kRight = 20, kTop = 50, kGap = 70, kBottom = 50;

void text(cairo_t* cr, double x, double y, const std::string& s, double size, bool centred = false) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, centred ? x - e.width / 2 - e.x_bearing : x, y);
    cairo_show_text(cr, s.c_str());
}

}  // namespace

bool drawChart(const std::string& path, const std::vector<LevelSummary>& levels, std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kWidth),
                                                          static_cast<int>(kHeight));
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    int first = levels.empty() ? 1 : levels.front().level;
    int last = levels.empty() ? 1 : levels.back().level;
    int span = last - first + 1;
    double plotW = kWidth - kLeft - kRight;
    double panelH = (kHeight - kTop - kGap - kBottom) / 2;
    double barW = plotW / span;
    auto xOf = [&](int level) { return kLeft + (level - first) * barW; };

    int maxSteps = 1;
    for (const LevelSummary& s : levels) maxSteps = std::max(maxSteps, s.stepsBudget);
    maxSteps = (maxSteps + 19) / 20 * 20;  // ticks at round numbers

    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, kLeft, 30, "Level bot: win rate per level (top) and steps used by its wins against the budget (bottom)", 18);

    for (int panel = 0; panel < 2; ++panel) {
        double y0 = kTop + panel * (panelH + kGap);
        // section bands and labels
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
        // grid lines and axis labels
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
        text(cr, kLeft, y0 - 8, panel == 0 ? "win rate (red: below the 50 % every level must reach)" : "steps: budget (grey), median used by wins (blue)", 13);
    }

    // win rate bars
    double y0 = kTop;
    for (const LevelSummary& s : levels) {
        double h = panelH * s.winRate();
        if (s.passes()) cairo_set_source_rgb(cr, 0.2, 0.62, 0.3);
        else cairo_set_source_rgb(cr, 0.85, 0.2, 0.2);
        double x = xOf(s.level);
        double w = std::max(1.0, barW - (barW > 3 ? 1 : 0));
        if (h < 1.5) {  // a level never won still shows a mark on the axis
            cairo_rectangle(cr, x, y0 + panelH - 3, w, 3);
        } else {
            cairo_rectangle(cr, x, y0 + panelH - h, w, h);
        }
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, 1.5);
    double dashes[] = {6, 4};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_move_to(cr, kLeft, y0 + panelH / 2);
    cairo_line_to(cr, kLeft + plotW, y0 + panelH / 2);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);

    // steps: budget and median used
    y0 = kTop + panelH + kGap;
    for (const LevelSummary& s : levels) {
        double x = xOf(s.level);
        double w = std::max(1.0, barW - (barW > 3 ? 1 : 0));
        double hb = panelH * s.stepsBudget / maxSteps;
        cairo_set_source_rgb(cr, 0.78, 0.78, 0.8);
        cairo_rectangle(cr, x, y0 + panelH - hb, w, hb);
        cairo_fill(cr);
        if (s.wins == 0) continue;
        double hu = panelH * s.medianStepsUsed / maxSteps;
        cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
        cairo_rectangle(cr, x, y0 + panelH - hu, w, hu);
        cairo_fill(cr);
    }
    // level numbers along the bottom
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    int every = span > 100 ? 20 : span > 30 ? 5 : 1;
    for (int l = first; l <= last; ++l)
        if ((l - first) % every == 0 || l == last) text(cr, xOf(l) + barW / 2, y0 + panelH + 16, std::to_string(l), 11, true);

    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write the chart '" + path + "': " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace levelcheck
