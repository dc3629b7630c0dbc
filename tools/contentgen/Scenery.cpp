/*
 * Paints hill bands and small scenery pictures with cairo, and holds the colour table that they
 * draw from. A caller picks a Theme by section number and hands it to drawMotif, which paints one
 * motif into a box from (0, 0) to (w, h) with y growing downwards, so the caller places the box
 * beforehand with cairo's own transform. Positions are mostly fractions of w and h, which lets a
 * motif stretch with its box. Variation comes from a local generator started from the caller's
 * seed, so nothing random carries over between calls. Colour, line width and line cap stay on the
 * context as last set.
 */
#include "tools/contentgen/Scenery.h"

#include "tools/contentgen/UiKit.h"

#include <cmath>

namespace contentgen {

// Returns a reference into a function-local static table, so it stays valid for the whole run and
// callers need not copy it. Sections count from 1: section 3 reads themes[2].
const Theme& sectionTheme(int s)
{
    // Each row fills Theme by position: two sky colours, two ground colours, accent, foliage,
    // water, then the night and underwater flags. A row that stops early leaves both flags false.
    // The sea row has to spell out night as false because underwater comes after it.
    static const Theme themes[7] = {
        // Meadow.
        {rgb(0x6EC8FF), rgb(0xCFF0FF), rgb(0x8EE04A), rgb(0x3F9A2A), rgb(0xF25A9C), rgb(0x3FA82A), rgb(0x4AB8F0)},
        // Beach.
        {rgb(0x4AB8F8), rgb(0xD8F4FF), rgb(0xF8E0A0), rgb(0xE0B870), rgb(0xFF7A3A), rgb(0x4FBF2F), rgb(0x2AA8E0)},
        // Forest.
        {rgb(0x7AD0E8), rgb(0xE0F8E0), rgb(0x5AB83A), rgb(0x2A6A1A), rgb(0xFFB020), rgb(0x2A8A2A), rgb(0x3AA0D0)},
        // Under the sea.
        {rgb(0x0A4A9A), rgb(0x3AB0E8), rgb(0xF0D8A0), rgb(0xC8A060), rgb(0xFF6A8A), rgb(0x2AB89A), rgb(0x1A80D0), false, true},
        // Candy dunes at sunset.
        {rgb(0xFF9AC8), rgb(0xFFE0B0), rgb(0xFFC8E0), rgb(0xE88AB8), rgb(0x8A4AD8), rgb(0x6AD8A0), rgb(0x6AC8F0)},
        // Night of fireflies.
        {rgb(0x0A1040), rgb(0x3A3A8A), rgb(0x2A5A4A), rgb(0x0A2A20), rgb(0xFFE86A), rgb(0x1A6A4A), rgb(0x2A5AB0), true},
        // Mountains at dusk.
        {rgb(0x5A3A9A), rgb(0xFFB07A), rgb(0x8A6A5A), rgb(0x4A3A3A), rgb(0xFF5A2A), rgb(0x5A8A3A), rgb(0x4A7AC0)},
    };
    // Numbers outside 1 to 7 fall back to the first row, which keeps the index below inside the
    // table.
    if (s < 1 || s > 7)
        s = 1;
    return themes[s - 1];
}

// Fills one band whose upper edge is the sum of two sine waves. The two weights, 0.3 and 0.2, add
// up to the 0.5 offset, so the edge stays between y and y + amp: with y = 100 and amp = 40 it runs
// within 100 to 140. Keep amp at or below h, or the edge can dip under the band's flat bottom at y
// + h.
void hills(cairo_t* cr, double w, double y, double h, Rgb top, Rgb bottom, unsigned seed, double amp)
{
    Lcg r(seed);
    // The phases shift the two waves separately, so another seed gives another skyline with the
    // same height limits.
    double p1 = r.next() * 6, p2 = r.next() * 6;
    cairo_move_to(cr, 0, y + h);
    // Forty steps give 41 points including both ends, so the edge reaches x = 0 and x = w exactly
    // and the sides drop straight down.
    for (int i = 0; i <= 40; ++i) {
        double x = i * w / 40;
        double yy = y + amp * (0.5 + 0.3 * std::sin(x / w * 5 + p1) + 0.2 * std::sin(x / w * 11 + p2));
        cairo_line_to(cr, x, yy);
    }
    cairo_line_to(cr, w, y + h);
    cairo_close_path(cr);
    // The gradient starts at y and not at the wavy edge, so a crest and a dip show different
    // shades at their rims.
    linearFill(cr, 0, y, 0, y + h, top, bottom);
    cairo_fill(cr);
}

static void trunk(cairo_t* cr, double x, double y0, double y1, double w)
{
    cairo_move_to(cr, x - w / 2, y1);
    cairo_line_to(cr, x - w * 0.3, y0);
    cairo_line_to(cr, x + w * 0.3, y0);
    cairo_line_to(cr, x + w / 2, y1);
    cairo_close_path(cr);
    linearFill(cr, x - w / 2, 0, x + w / 2, 0, rgb(0xA86A3A), rgb(0x6A3A1A));
    cairo_fill(cr);
}

// Each case draws from back to front, so the order of the fills decides what covers what. The
// motifs that vary take numbers from one generator in sequence; an extra draw in the middle of a
// case changes the later picks of that case for the same seed.
void drawMotif(cairo_t* cr, Motif m, double w, double h, const Theme& t, unsigned seed)
{
    Lcg r(seed);
    double cx = w / 2;
    switch (m) {
    case Motif::Tree: {
        trunk(cr, cx, h * 0.5, h, w * 0.16);
        // Each row holds an x offset from the centre in widths, a y position in heights and a
        // radius in widths.
        const double blobs[5][3] = {{0, 0.32, 0.3}, {-0.22, 0.45, 0.24}, {0.22, 0.45, 0.24}, {-0.1, 0.2, 0.22}, {0.12, 0.22, 0.2}};
        // The first pass lays down all the darker discs before the second adds lighter ones at 0.8
        // of the radius, moved up and left by 2 percent. One combined loop would let dark discs
        // cover light ones. With w = 100 the first disc has a radius of 30, then 24.
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& b : blobs) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx + b[0] * w + (pass ? -w * 0.02 : 0), b[1] * h + (pass ? -h * 0.02 : 0), b[2] * w * (pass ? 0.8 : 1), 0, 2 * M_PI);
                setColour(cr, pass ? lighter(t.foliage, 0.25) : darker(t.foliage, 0.1));
                cairo_fill(cr);
            }
        // Four accent dots land within a quarter of the width from the centre and between 0.2 h
        // and 0.5 h, on top of the crown.
        for (int i = 0; i < 4; ++i) {
            cairo_arc(cr, cx + (r.next() - 0.5) * w * 0.5, h * (0.2 + r.next() * 0.3), w * 0.04, 0, 2 * M_PI);
            setColour(cr, t.accent);
            cairo_fill(cr);
        }
        break;
    }
    case Motif::Pine:
        trunk(cr, cx, h * 0.7, h, w * 0.14);
        // Three tiers from the top down: tops at 0.05, 0.25 and 0.45 h, each 0.35 h tall, with
        // widths of 0.5, 0.7 and 0.9 w. Every lower tier overlaps the one above by 0.15 h and
        // hides its straight base. The last ends at 0.8 h, below the trunk's top at 0.7 h.
        for (int i = 0; i < 3; ++i) {
            double top = h * (0.05 + i * 0.2), bw = w * (0.5 + i * 0.2);
            cairo_move_to(cr, cx, top);
            cairo_line_to(cr, cx + bw / 2, top + h * 0.35);
            cairo_line_to(cr, cx - bw / 2, top + h * 0.35);
            cairo_close_path(cr);
            linearFill(cr, cx - bw / 2, 0, cx + bw / 2, 0, lighter(t.foliage, 0.15), darker(t.foliage, 0.25));
            cairo_fill(cr);
        }
        break;
    case Motif::Palm:
        cairo_move_to(cr, cx - w * 0.05, h);
        cairo_curve_to(cr, cx - w * 0.05, h * 0.6, cx + w * 0.05, h * 0.4, cx + w * 0.12, h * 0.25);
        cairo_set_line_width(cr, w * 0.09);
        setColour(cr, rgb(0x9A6A3A));
        cairo_stroke(cr);
        // Six fronds start at the trunk's tip, (cx + 0.12 w, 0.25 h). Their angles fan from about
        // -2.95 to -0.20 radians, which is the upper half because y points down. The angle steers
        // the control points and the x of the end, while each end lies at 0.37 h, so the fronds
        // droop.
        for (int i = 0; i < 6; ++i) {
            double a = -M_PI / 2 + (i - 2.5) * 0.55;
            cairo_move_to(cr, cx + w * 0.12, h * 0.25);
            cairo_curve_to(cr, cx + w * 0.12 + std::cos(a) * w * 0.25, h * 0.25 + std::sin(a) * h * 0.15 - h * 0.05,
                           cx + w * 0.12 + std::cos(a) * w * 0.42, h * 0.25 + std::sin(a) * h * 0.1 + h * 0.05,
                           cx + w * 0.12 + std::cos(a) * w * 0.45, h * 0.25 + h * 0.12);
            cairo_set_line_width(cr, w * 0.07);
            setColour(cr, t.foliage);
            cairo_stroke(cr);
        }
        break;
    case Motif::House: {
        // The roof colour is the only random choice here, an even split between red and blue.
        Rgb roof = r.next() < 0.5 ? rgb(0xE8453A) : rgb(0x3A7BE8);
        roundedRect(cr, w * 0.15, h * 0.45, w * 0.7, h * 0.52, w * 0.04);
        linearFill(cr, 0, h * 0.45, 0, h, rgb(0xFFF4DA), rgb(0xE8D0A0));
        // Filling with preserve keeps the path, so the same outline can be stroked afterwards. The
        // line width of 2 set below also serves the roof outline, which sets none of its own.
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x7A5020));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The eaves lie at 0.5 h while the wall starts at 0.45 h, so the roof covers the wall's
        // upper edge.
        cairo_move_to(cr, w * 0.05, h * 0.5);
        cairo_line_to(cr, cx, h * 0.1);
        cairo_line_to(cr, w * 0.95, h * 0.5);
        cairo_close_path(cr);
        linearFill(cr, 0, h * 0.1, 0, h * 0.5, lighter(roof, 0.2), darker(roof, 0.2));
        cairo_fill_preserve(cr);
        setColour(cr, darker(roof, 0.5));
        cairo_stroke(cr);
        roundedRect(cr, cx - w * 0.1, h * 0.68, w * 0.2, h * 0.29, w * 0.08);
        setColour(cr, rgb(0x8A4B22));
        cairo_fill(cr);
        roundedRect(cr, w * 0.22, h * 0.55, w * 0.14, h * 0.12, 2);
        roundedRect(cr, w * 0.64, h * 0.55, w * 0.14, h * 0.12, 2);
        // Night themes show yellow windows, the others pale blue. Both windows are in one path and
        // share this fill.
        setColour(cr, t.night ? rgb(0xFFE86A) : rgb(0x9ADFFF));
        cairo_fill(cr);
        break;
    }
    case Motif::Rock:
        cairo_move_to(cr, w * 0.05, h);
        cairo_curve_to(cr, w * 0.05, h * 0.4, w * 0.35, h * 0.1, w * 0.55, h * 0.15);
        cairo_curve_to(cr, w * 0.8, h * 0.2, w * 0.95, h * 0.5, w * 0.95, h);
        cairo_close_path(cr);
        linearFill(cr, 0, 0, w, h, rgb(0xC8C4BC), rgb(0x6A6660));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x4A4640));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        shine(cr, w * 0.4, h * 0.35, w * 0.15, h * 0.07, 0.4);
        break;
    case Motif::Grass:
    case Motif::Bush:
        // Each blade uses four random numbers: root, height, lean and shade. Roots keep 0.05 w
        // from the sides, and the blade's foot is 0.05 w to either side of the root, so the feet
        // stay within the box. Tips lean by up to 0.1 w.
        for (int i = 0; i < 14; ++i) {
            double x = w * (0.05 + 0.9 * r.next());
            double top = h * (0.1 + 0.4 * r.next());
            cairo_move_to(cr, x - w * 0.05, h);
            double tipX = x + (r.next() - 0.5) * w * 0.2;
            cairo_curve_to(cr, x - w * 0.03, h * 0.7, x, top + h * 0.2, tipX, top);
            cairo_curve_to(cr, x + w * 0.02, top + h * 0.3, x + w * 0.04, h * 0.7, x + w * 0.05, h);
            cairo_close_path(cr);
            setColour(cr, mix(t.foliage, lighter(t.foliage, 0.4), r.next()));
            cairo_fill(cr);
        }
        // A bush is the same grass with three discs over it, centred at 0.25, 0.5 and 0.75 w. With
        // a radius of 0.2 w they overlap into one mass, and the blades show around it.
        if (m == Motif::Bush)
            for (int i = 0; i < 3; ++i) {
                cairo_arc(cr, w * (0.25 + 0.25 * i), h * 0.5, w * 0.2, 0, 2 * M_PI);
                setColour(cr, mix(t.foliage, darker(t.foliage, 0.3), i * 0.3));
                cairo_fill(cr);
            }
        break;
    case Motif::Mushroom:
        roundedRect(cr, cx - w * 0.12, h * 0.45, w * 0.24, h * 0.55, w * 0.08);
        setColour(cr, rgb(0xFFF4DA));
        cairo_fill(cr);
        cairo_move_to(cr, w * 0.05, h * 0.55);
        // The control points are at 0.05 h, but a cubic curve does not reach them: halfway along,
        // y is 0.25 * 0.55 h + 0.75 * 0.05 h = 0.175 h, the real top of the cap. The cap's base at
        // 0.55 h hides the stem's top at 0.45 h.
        cairo_curve_to(cr, w * 0.05, h * 0.05, w * 0.95, h * 0.05, w * 0.95, h * 0.55);
        cairo_close_path(cr);
        linearFill(cr, 0, 0, 0, h * 0.55, rgb(0xFF5A4A), rgb(0xC81A1A));
        cairo_fill(cr);
        for (int i = 0; i < 4; ++i) {
            cairo_arc(cr, w * (0.25 + 0.17 * i), h * (0.3 + 0.08 * (i % 2)), w * 0.06, 0, 2 * M_PI);
            setColour(cr, rgb(0xFFFFFF));
            cairo_fill(cr);
        }
        break;
    case Motif::Cloud:
    case Motif::Smoke: {
        double alpha = m == Motif::Smoke ? 0.6 : 0.95;
        // Rows are x in widths, y in heights, and a radius in units of the smaller of w and 2 h.
        // That limit keeps puffs from outgrowing a flat box: at 200 by 60 the unit is 120, so the
        // largest radius is 33.6.
        const double puffs[6][3] = {{0.3, 0.6, 0.22}, {0.5, 0.45, 0.28}, {0.7, 0.6, 0.22}, {0.2, 0.72, 0.15}, {0.82, 0.72, 0.15}, {0.5, 0.72, 0.25}};
        for (const auto& p : puffs) {
            // A new sub-path stops cairo from joining each disc to the last one with a straight
            // line. All six discs then go into a single fill; filling them one by one would show
            // darker joins, because the white is translucent.
            cairo_new_sub_path(cr);
            cairo_arc(cr, p[0] * w, p[1] * h, p[2] * std::min(w, h * 2), 0, 2 * M_PI);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, alpha);
        cairo_fill(cr);
        break;
    }
    case Motif::Flower:
        for (int i = 0; i < 5; ++i) {
            double x = w * (0.15 + 0.7 * r.next()), y = h * (0.3 + 0.4 * r.next());
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, h);
            setColour(cr, t.foliage);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            // The step of 1.256 radians is close to a fifth of a turn. Both offsets use w, so the
            // ring of petals stays round in a box that is not square. Flowers alternate between
            // white and the accent, and the yellow centre goes on last to cover the inner petal
            // edges.
            for (int k = 0; k < 5; ++k) {
                cairo_arc(cr, x + std::cos(k * 1.256) * w * 0.05, y + std::sin(k * 1.256) * w * 0.05, w * 0.045, 0, 2 * M_PI);
                setColour(cr, i % 2 ? t.accent : rgb(0xFFFFFF));
                cairo_fill(cr);
            }
            cairo_arc(cr, x, y, w * 0.03, 0, 2 * M_PI);
            setColour(cr, rgb(0xFFD23A));
            cairo_fill(cr);
        }
        break;
    case Motif::Fish: {
        Rgb c = r.next() < 0.5 ? rgb(0xFF8A2A) : rgb(0xFFD23A);
        // The tail is drawn first; its point at 0.75 w lies under the body, which reaches 0.81 w.
        // The fish faces left.
        cairo_move_to(cr, w * 0.75, h * 0.5);
        cairo_line_to(cr, w * 0.98, h * 0.25);
        cairo_line_to(cr, w * 0.98, h * 0.75);
        cairo_close_path(cr);
        setColour(cr, darker(c, 0.15));
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, w * 0.45, h * 0.5);
        cairo_scale(cr, w * 0.36, h * 0.36);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // cairo transforms path points as they are added, so the ellipse survives the restore. The
        // gradient is then given in box units, from 0.14 h to 0.86 h, exactly the body's top and
        // bottom.
        cairo_restore(cr);
        linearFill(cr, 0, h * 0.14, 0, h * 0.86, lighter(c, 0.3), darker(c, 0.1));
        cairo_fill(cr);
        cairo_arc(cr, w * 0.25, h * 0.42, w * 0.06, 0, 2 * M_PI);
        setColour(cr, rgb(0xFFFFFF));
        cairo_fill(cr);
        cairo_arc(cr, w * 0.24, h * 0.42, w * 0.03, 0, 2 * M_PI);
        setColour(cr, rgb(0x1A1A1A));
        cairo_fill(cr);
        break;
    }
    case Motif::Starfish:
        // Both sizes come from the shorter side, so the star is not stretched with the box. The
        // last argument is a random number from 0 up to 1.
        starPath(cr, cx, h / 2, std::min(w, h) * 0.45, std::min(w, h) * 0.2, 5, r.next());
        linearFill(cr, 0, 0, 0, h, rgb(0xFF9A7A), rgb(0xE84A3A));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x8A1A10));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    case Motif::Shell:
        cairo_move_to(cr, cx, h * 0.95);
        // Nine rim points sweep from pi to 2 pi, which passes over the top because y points down.
        // At i = 4 the sine is -1, giving the highest point, 0.65 h - 0.55 h = 0.1 h. Straight
        // pieces join the points and the hinge at 0.95 h.
        for (int i = 0; i <= 8; ++i) {
            double a = M_PI + i * M_PI / 8;
            cairo_line_to(cr, cx + std::cos(a) * w * 0.45, h * 0.65 + std::sin(a) * h * 0.55);
        }
        cairo_close_path(cr);
        linearFill(cr, 0, 0, 0, h, rgb(0xFFF0E0), rgb(0xF0B8A0));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0xA86A5A));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    case Motif::Coral:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Seven branches share the starting point and the first control point, so they leave the
        // ground as one stem and spread higher up.
        for (int i = 0; i < 7; ++i) {
            double x = w * (0.2 + 0.6 * r.next());
            cairo_move_to(cr, cx, h);
            cairo_curve_to(cr, cx, h * 0.6, x, h * 0.5, x + (r.next() - 0.5) * w * 0.3, h * (0.05 + 0.3 * r.next()));
            setColour(cr, t.accent);
            cairo_set_line_width(cr, w * 0.07);
            cairo_stroke(cr);
        }
        break;
    case Motif::Bubbles:
        for (int i = 0; i < 7; ++i) {
            double rr = w * (0.05 + 0.1 * r.next());
            cairo_arc(cr, w * (0.2 + 0.6 * r.next()), h * (0.1 + 0.8 * r.next()), rr, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        break;
    case Motif::Sign:
        cairo_rectangle(cr, cx - w * 0.05, h * 0.4, w * 0.1, h * 0.6);
        setColour(cr, rgb(0x8A4B22));
        cairo_fill(cr);
        // The board reaches down to 0.48 h and is painted after the post, hiding the post's top at
        // 0.4 h.
        roundedRect(cr, w * 0.08, h * 0.1, w * 0.84, h * 0.38, w * 0.05);
        linearFill(cr, 0, h * 0.1, 0, h * 0.48, rgb(0xD8A060), rgb(0xA86A30));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x5A3010));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        break;
    case Motif::Lantern:
        cairo_move_to(cr, cx, 0);
        cairo_line_to(cr, cx, h * 0.2);
        setColour(cr, rgb(0x3A2A1A));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_save(cr);
        // The body's centre at 0.55 h less its radius of 0.35 h puts its top at 0.2 h, where the
        // cord ends. Change these together or a gap opens.
        cairo_translate(cr, cx, h * 0.55);
        cairo_scale(cr, w * 0.4, h * 0.35);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        radialFill(cr, cx, h * 0.55, w * 0.5, rgb(0xFFF0A0), rgb(0xFF6A20));
        cairo_fill(cr);
        break;
    case Motif::Fireflies:
        for (int i = 0; i < 9; ++i) {
            double x = w * r.next(), y = h * r.next();
            // The glow fades to zero alpha at the same radius as the disc drawn below, so no hard
            // edge shows. The source may be set before the path because cairo keeps the two apart.
            radialFill(cr, x, y, w * 0.08, rgb(0xFFFFA0, 0.95), rgb(0xFFE040, 0));
            cairo_arc(cr, x, y, w * 0.08, 0, 2 * M_PI);
            cairo_fill(cr);
        }
        break;
    case Motif::Mountain:
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, w * 0.35, h * 0.15);
        cairo_line_to(cr, w * 0.5, h * 0.3);
        cairo_line_to(cr, w * 0.65, h * 0.05);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        linearFill(cr, 0, 0, w, h, rgb(0x9A7AB8), rgb(0x4A3A6A));
        cairo_fill(cr);
        // The snow shares the higher peak's tip at (0.65 w, 0.05 h), so moving that peak means
        // moving this shape too.
        cairo_move_to(cr, w * 0.57, h * 0.17);
        cairo_line_to(cr, w * 0.65, h * 0.05);
        cairo_line_to(cr, w * 0.74, h * 0.22);
        cairo_line_to(cr, w * 0.66, h * 0.18);
        cairo_close_path(cr);
        setColour(cr, rgb(0xFFFFFF));
        cairo_fill(cr);
        break;
    case Motif::Candy:
        cairo_rectangle(cr, cx - w * 0.04, h * 0.45, w * 0.08, h * 0.55);
        setColour(cr, rgb(0xFFFFFF));
        cairo_fill(cr);
        cairo_arc(cr, cx, h * 0.3, std::min(w, h) * 0.28, 0, 2 * M_PI);
        setColour(cr, t.accent);
        cairo_fill(cr);
        // A stroke 0.06 wide on a radius of 0.16 covers 0.13 to 0.19 of the shorter side, leaving
        // accent colour both inside and outside the white ring.
        cairo_arc(cr, cx, h * 0.3, std::min(w, h) * 0.16, 0, 2 * M_PI);
        setColour(cr, rgb(0xFFFFFF));
        cairo_set_line_width(cr, std::min(w, h) * 0.06);
        cairo_stroke(cr);
        break;
    case Motif::Water:
        // A pond: an oval of water in a soft rim, with ripples.
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        // The rim oval is inset by 2 units and the water oval by 12, with its centre moved down by
        // 2. The visible rim is therefore 10 wide at the sides, 12 at the top and 8 at the bottom.
        // These are fixed units, so the box must be well over 24 in both directions for any water
        // to remain.
        cairo_scale(cr, w / 2 - 2, h / 2 - 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, mix(t.groundTop, rgb(0xFFFFFF), 0.35));
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2 + 2);
        cairo_scale(cr, w / 2 - 12, h / 2 - 12);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        linearFill(cr, 0, 0, 0, h, lighter(t.water, 0.35), darker(t.water, 0.2));
        cairo_fill(cr);
        for (int i = 0; i < 4; ++i) {
            cairo_save(cr);
            cairo_translate(cr, w * (0.35 + 0.1 * (i % 2)), h * (0.35 + 0.12 * i));
            cairo_scale(cr, w * 0.12, h * 0.03);
            cairo_arc(cr, 0, 0, 1, M_PI * 1.1, M_PI * 1.9);
            // Restoring before the stroke keeps the pen 2 units wide all round; under the flat
            // scale it would be squashed along with the arc. The angles 1.1 pi to 1.9 pi trace the
            // upper side of each ripple.
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        break;
    }
}

} // namespace contentgen
