// Pictures of the board's cells: colour bubbles, specials, overlays, the
// launcher's boosters and the aiming dots.
#include "tools/contentgen/Art.h"
#include "tools/contentgen/Paint.h"
#include "tools/contentgen/Palette.h"

#include <cmath>
#include <string>

namespace contentgen {

namespace {

constexpr int S = 76;            // cell pictures are 76 px; the game sizes them to one cell
constexpr double C = S / 2.0;
// With the centre at 38, a body of this radius runs from 2.5 to 73.5. The margin leaves room for
// outlines: a 2 px stroke centred on the edge reaches only 36.5 from the centre.
constexpr double R = 35.5;

// Draws the shell as one radial gradient that starts at 0.55 of the radius; inside that the first
// stop's colour simply continues. The tint is added to the opacity of the two inner stops but not
// of the rim, so 0.05 raises the middle from 0.08 to 0.13 and leaves the edge at 0.85.
void clearGlass(cairo_t* cr, double cx, double cy, double r, double tint)
{
    // A soap-bubble shell: transparent middle, coloured rim, bright highlight.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.55, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.85, 0.95, 1, 0.08 + tint);
    cairo_pattern_add_color_stop_rgba(p, 0.8, 0.6, 0.85, 1, 0.35 + tint);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.35, 0.6, 0.95, 0.85);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the source pattern, so ours can be dropped as soon as
    // the fill is done.
    cairo_pattern_destroy(p);
    // A faint rainbow sheen along the rim.
    const double hues[6][3] = {{1, .4, .4}, {1, .9, .3}, {.4, 1, .5}, {.3, .8, 1}, {.7, .4, 1}, {1, .4, .8}};
    // Six arcs of 0.14 pi, about 25 degrees each, run end to end from 18 to 169 degrees. Cairo's y
    // axis points down, so they follow the lower side of the shell, opposite the highlight.
    for (int i = 0; i < 6; ++i) {
        cairo_arc(cr, cx, cy, r * 0.9, M_PI * (0.1 + i * 0.14), M_PI * (0.1 + (i + 1) * 0.14));
        cairo_set_source_rgba(cr, hues[i][0], hues[i][1], hues[i][2], 0.35);
        cairo_set_line_width(cr, r * 0.08);
        cairo_stroke(cr);
    }
    shine(cr, cx - r * 0.3, cy - r * 0.45, r * 0.4, r * 0.22, 0.9);
    cairo_arc(cr, cx + r * 0.45, cy + r * 0.35, r * 0.08, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
}

// Here r is a scale for the whole figure, not its outer limit: the sphere has radius 0.85 r, while
// the spark is centred 0.95 r to the right and 1.12 r above. Callers shift the centre left and
// down to balance that.
void bombShape(cairo_t* cr, double cx, double cy, double r, Rgb body)
{
    // Fuse and spark first, the round body over the fuse's root.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx + r * 0.45, cy - r * 0.7);
    cairo_curve_to(cr, cx + r * 0.7, cy - r * 1.05, cx + r * 0.95, cy - r * 0.9, cx + r * 0.95, cy - r * 1.1);
    cairo_set_source_rgba(cr, 0.55, 0.4, 0.25, 1);
    cairo_set_line_width(cr, r * 0.12);
    cairo_stroke(cr);
    starPath(cr, cx + r * 0.95, cy - r * 1.12, r * 0.28, r * 0.11, 6);
    setColour(cr, rgb(0xFFC21A));
    cairo_fill(cr);
    // A smaller white star on the same centre gives the spark a hot core with an orange edge.
    starPath(cr, cx + r * 0.95, cy - r * 1.12, r * 0.15, r * 0.06, 6);
    setColour(cr, rgb(0xFFFFFF));
    cairo_fill(cr);
    // The metal collar goes in before the sphere, which then hides its lower part and makes it
    // look seated.
    roundedRect(cr, cx + r * 0.2, cy - r * 0.85, r * 0.42, r * 0.3, r * 0.06);
    setColour(cr, rgb(0x8A8FA0));
    cairo_fill(cr);
    glossySphere(cr, cx - r * 0.05, cy + r * 0.12, r * 0.85, body);
}

// All proportions follow from len. The body is 0.36 len wide and the fin tips stand 1.05 body
// widths from the axis, so the rocket is about 0.76 len across at its foot. For a length of 50
// that is a body of 18 and a spread of 37.8.
void rocketShape(cairo_t* cr, double cx, double cy, double len, Rgb body, Rgb fin)
{
    // A rocket pointing up; the game rotates the cell or the body to aim it.
    double w = len * 0.36;
    double top = cy - len / 2, bottom = cy + len / 2;
    // Fins.
    cairo_move_to(cr, cx - w / 2, bottom - len * 0.32);
    cairo_line_to(cr, cx - w * 1.05, bottom);
    cairo_line_to(cr, cx - w / 2, bottom - len * 0.08);
    cairo_close_path(cr);
    cairo_move_to(cr, cx + w / 2, bottom - len * 0.32);
    cairo_line_to(cr, cx + w * 1.05, bottom);
    cairo_line_to(cr, cx + w / 2, bottom - len * 0.08);
    cairo_close_path(cr);
    setColour(cr, fin);
    cairo_fill_preserve(cr);
    setColour(cr, darker(fin, 0.5));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Body with a nose cone.
    cairo_move_to(cr, cx, top);
    // The right side runs down from the nose, the base goes straight across, and the mirrored
    // curve climbs back to the nose. Keep the control points symmetric about cx when changing one
    // side.
    cairo_curve_to(cr, cx + w * 0.75, top + len * 0.18, cx + w / 2, top + len * 0.35, cx + w / 2, bottom - len * 0.08);
    cairo_line_to(cr, cx - w / 2, bottom - len * 0.08);
    cairo_curve_to(cr, cx - w / 2, top + len * 0.35, cx - w * 0.75, top + len * 0.18, cx, top);
    cairo_close_path(cr);
    // The gradient runs across the body from light to dark, which makes the flat outline look
    // round.
    linearFill(cr, cx - w / 2, 0, cx + w / 2, 0, lighter(body, 0.4), darker(body, 0.35));
    cairo_fill_preserve(cr);
    setColour(cr, darker(body, 0.6));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Window.
    cairo_arc(cr, cx, top + len * 0.38, w * 0.24, 0, 2 * M_PI);
    setColour(cr, rgb(0xBFEFFF));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x3A4660));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Exhaust glow.
    cairo_move_to(cr, cx - w * 0.3, bottom - len * 0.08);
    cairo_line_to(cr, cx, bottom + len * 0.02);
    cairo_line_to(cr, cx + w * 0.3, bottom - len * 0.08);
    cairo_close_path(cr);
    setColour(cr, rgb(0xFFB020));
    cairo_fill(cr);
}

// The radius comes from the width alone, so the picture should be square. Both gradients end fully
// transparent at their outer circle, which leaves no hard edge when the picture is turned.
void halo(cairo_t* cr, double w, double h, Rgb c)
{
    // Sun rays behind a booster; the game turns and pulses it.
    double cx = w / 2, cy = h / 2, r = w / 2;
    for (int i = 0; i < 12; ++i) {
        // Rays start every 30 degrees and are pi / 14, about 13 degrees, wide, leaving gaps of
        // about 17. The arc call joins the centre to the arc's start by itself, and closing the
        // path makes the wedge.
        double a0 = i * M_PI / 6, a1 = a0 + M_PI / 14;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
    }
    radialFill(cr, cx, cy, r, Rgb{c.r, c.g, c.b, 0.9}, Rgb{c.r, c.g, c.b, 0});
    cairo_fill(cr);
    radialFill(cr, cx, cy, r * 0.7, Rgb{1, 1, 1, 0.75}, Rgb{c.r, c.g, c.b, 0});
    cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Builds the ball in layers: six flat wedges, a shading gradient over the whole disc, an outline,
// then the star and highlight. The order matters, since the shading would dull the star if it came
// later.
void rainbowBall(cairo_t* cr, double cx, double cy, double r)
{
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, cx, cy);
        // Wedges are 60 degrees each and go clockwise from the top, because -pi / 2 points up.
        cairo_arc(cr, cx, cy, r, -M_PI / 2 + i * M_PI / 3, -M_PI / 2 + (i + 1) * M_PI / 3);
        cairo_close_path(cr);
        setColour(cr, bubbleColour(i).colour);
        cairo_fill(cr);
    }
    // Shade it into a sphere.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.05, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.45);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.3, 0.8);
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
    starPath(cr, cx, cy, r * 0.42, r * 0.18);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
    shine(cr, cx - r * 0.3, cy - r * 0.45, r * 0.38, r * 0.2, 0.8);
}

// Draws a leaf with its stem end at (x, y) and its tip len away in the direction of angle. Angles
// are in radians; 0 points right and positive values turn clockwise, so a negative angle lifts the
// tip. The save and restore keep the rotation and line width from reaching the caller.
void leaf(cairo_t* cr, double x, double y, double len, double angle, Rgb c)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.75, -len * 0.3, len, 0);
    cairo_curve_to(cr, len * 0.75, len * 0.3, len * 0.3, len * 0.35, 0, 0);
    linearFill(cr, 0, -len * 0.3, 0, len * 0.3, lighter(c, 0.3), darker(c, 0.25));
    cairo_fill_preserve(cr);
    setColour(cr, darker(c, 0.5));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// One curve is stroked twice, wide and dark and then at half the width in a lighter green, which
// leaves a dark border on both sides. The first stroke has to preserve the path for the second.
// The leaves come last and cover parts of the stem.
void vineWrap(cairo_t* cr, double cx, double cy, double r)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - r * 0.95, cy + r * 0.2);
    cairo_curve_to(cr, cx - r * 0.4, cy - r * 0.6, cx + r * 0.2, cy + r * 0.6, cx + r * 0.95, cy - r * 0.25);
    cairo_set_source_rgba(cr, 0.2, 0.45, 0.1, 1);
    cairo_set_line_width(cr, r * 0.2);
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 0.45, 0.75, 0.2, 1);
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke(cr);
    leaf(cr, cx - r * 0.35, cy - r * 0.12, r * 0.55, -2.2, rgb(0x4FBF2F));
    leaf(cr, cx + r * 0.3, cy + r * 0.15, r * 0.55, 0.9, rgb(0x5ACF35));
    leaf(cr, cx + r * 0.05, cy + r * 0.05, r * 0.45, -1.1, rgb(0x3FA82A));
}

// Draws the same seven puffs twice, first as a bluish shadow 0.08 r lower, then in white. The
// outermost puffs reach 0.72 + 0.28 = 1.0 r to each side, so r is half the cloud's width.
void cloud(cairo_t* cr, double cx, double cy, double r, double alpha)
{
    const double puffs[7][3] = {{-0.5, 0.15, 0.42}, {0.5, 0.15, 0.42}, {-0.2, -0.2, 0.48},
                                {0.25, -0.22, 0.45}, {0, 0.25, 0.5}, {-0.72, 0.35, 0.28}, {0.72, 0.35, 0.28}};
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& p : puffs) {
            // Without a new subpath, cairo would join each puff to the one before with a straight
            // line. The puffs are gathered into one path and filled once, so overlaps do not turn
            // denser when alpha is below 1.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + p[0] * r, cy + p[1] * r + (pass ? 0 : r * 0.08), p[2] * r, 0, 2 * M_PI);
        }
        if (pass == 0) {
            cairo_set_source_rgba(cr, 0.55, 0.65, 0.85, alpha * 0.6);
        } else {
            cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r * 0.7, 0, cy + r * 0.7);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.86, 0.91, 1, alpha);
            cairo_set_source(cr, g);
            // Releasing the pattern before the fill is fine, because the context took its own
            // reference when the source was set.
            cairo_pattern_destroy(g);
        }
        cairo_fill(cr);
    }
}

// Legs are drawn first so that the abdomen and head cover their inner ends. The feet stand 1.15 r
// from the axis, so r must leave room for them: at r = 24 in a 60 px picture they reach 27.6 of
// the 30 px available.
void spiderShape(cairo_t* cr, double cx, double cy, double r)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 4; ++i) {
            // The factor a spreads the four legs over -0.6, -0.2, 0.2 and 0.6. The knee is raised
            // by 0.3 r and the foot lowered by 0.35 r, so the legs bend: the first runs from -0.21
            // r at the body to -0.84 r at the knee and -0.31 r at the foot.
            double a = (-0.6 + i * 0.4);
            double kx = cx + side * r * 0.9, ky = cy + a * r * 0.9 - r * 0.3;
            cairo_move_to(cr, cx + side * r * 0.25, cy + a * r * 0.35);
            cairo_line_to(cr, kx, ky);
            cairo_line_to(cr, cx + side * r * 1.15, cy + a * r * 1.1 + r * 0.35);
            cairo_set_source_rgba(cr, 0.12, 0.1, 0.16, 1);
            cairo_set_line_width(cr, r * 0.11);
            cairo_stroke(cr);
        }
    glossySphere(cr, cx, cy + r * 0.22, r * 0.55, rgb(0x3A2F4A), 0.05);
    glossySphere(cr, cx, cy - r * 0.38, r * 0.38, rgb(0x4A3D5C), 0.05);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, cx + side * r * 0.15, cy - r * 0.42, r * 0.12, 0, 2 * M_PI);
        setColour(cr, rgb(0xFFFFFF));
        cairo_fill(cr);
        cairo_arc(cr, cx + side * r * 0.15, cy - r * 0.4, r * 0.06, 0, 2 * M_PI);
        setColour(cr, rgb(0xD01818));
        cairo_fill(cr);
    }
    // Red hourglass mark on the back.
    cairo_move_to(cr, cx - r * 0.15, cy + r * 0.05);
    cairo_line_to(cr, cx + r * 0.15, cy + r * 0.05);
    cairo_line_to(cr, cx - r * 0.15, cy + r * 0.45);
    cairo_line_to(cr, cx + r * 0.15, cy + r * 0.45);
    cairo_close_path(cr);
    setColour(cr, rgb(0xE03030));
    cairo_fill(cr);
}

// Each wing is drawn from the same numbers, with side flipping the horizontal offsets, and ends r
// from the axis. Three of the curves form the scalloped lower edge. Both wings close along the
// centre line, and the body sphere drawn afterwards hides that seam.
void batShape(cairo_t* cr, double cx, double cy, double r)
{
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx, cy - r * 0.2);
        cairo_curve_to(cr, cx + side * r * 0.5, cy - r * 0.75, cx + side * r * 0.9, cy - r * 0.6, cx + side * r * 1.0, cy - r * 0.35);
        cairo_curve_to(cr, cx + side * r * 0.85, cy - r * 0.1, cx + side * r * 0.75, cy + r * 0.05, cx + side * r * 0.7, cy + r * 0.2);
        cairo_curve_to(cr, cx + side * r * 0.55, cy + r * 0.05, cx + side * r * 0.45, cy + r * 0.05, cx + side * r * 0.35, cy + r * 0.22);
        cairo_curve_to(cr, cx + side * r * 0.25, cy + r * 0.05, cx + side * r * 0.1, cy + r * 0.1, cx, cy + r * 0.2);
        cairo_close_path(cr);
        linearFill(cr, 0, cy - r * 0.7, 0, cy + r * 0.2, rgb(0x6A4A8A), rgb(0x2E1D40));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x1A1026));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
    glossySphere(cr, cx, cy - r * 0.05, r * 0.3, rgb(0x5A3F78), 0.05);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * r * 0.1, cy - r * 0.28);
        cairo_line_to(cr, cx + side * r * 0.24, cy - r * 0.5);
        cairo_line_to(cr, cx + side * r * 0.28, cy - r * 0.22);
        cairo_close_path(cr);
        setColour(cr, rgb(0x4A3266));
        cairo_fill(cr);
        cairo_arc(cr, cx + side * r * 0.11, cy - r * 0.08, r * 0.07, 0, 2 * M_PI);
        setColour(cr, rgb(0xFFE34A));
        cairo_fill(cr);
    }
}

// Registers the cell pictures under their fixed names. Names must not collide with one another or
// with another art set, because add() aborts on a repeat. The functions run later, when a picture
// is drawn, so loop values are captured by copy; a reference would outlive its variable.
void addBodies(Art& a)
{
    for (int i = 0; i < 6; ++i) {
        // Names count from 1 while the palette index counts from 0, so i = 0 gives "PopColor1.png"
        // with bubbleColour(0).
        std::string code(1, static_cast<char>('1' + i));
        a.add("PopColor" + code + ".png", S, S, [i](cairo_t* cr, double, double) { colourBubble(cr, i, C, C, R); });
        a.add("LineBall" + code + ".png", 28, 28, [i](cairo_t* cr, double w, double) {
            const BubbleColour& c = bubbleColour(i);
            // The radius is 13 in a 28 px picture, which leaves one pixel free around the dot.
            glossySphere(cr, w / 2, w / 2, w / 2 - 1, c.colour, 0.08);
            drawSymbol(cr, c.symbol, w / 2, w / 2 + 0.5, w * 0.24, darker(c.colour, 0.6));
        });
        // A bubble carrying a spirit: its colour under a glowing ring of sparks.
        a.add("JL_P" + code + ".png", S, S, [i](cairo_t* cr, double, double) {
            colourBubble(cr, i, C, C, R);
            for (int k = 0; k < 5; ++k) {
                // Five sparks 72 degrees apart, the first at the top. They sit at 0.72 R, about
                // 25.6 px from the centre, so the first is near (38, 12.4), well inside the rim.
                double ang = k * 2 * M_PI / 5 - M_PI / 2;
                starPath(cr, C + std::cos(ang) * R * 0.72, C + std::sin(ang) * R * 0.72, 5, 2, 4);
                cairo_set_source_rgba(cr, 1, 1, 0.8, 0.95);
                cairo_fill(cr);
            }
        });
    }
    a.add("LineBallSpecial.png", 28, 28, [](cairo_t* cr, double w, double) { rainbowBall(cr, w / 2, w / 2, w / 2 - 1); });

    a.add("PopColorK.png", S, S, [](cairo_t* cr, double, double) {
        glossySphere(cr, C, C, R, rgb(0xF3A21C));
        bombShape(cr, C - 1, C + 3, R * 0.68, rgb(0x30344A));
    });
    a.add("PopColorP.png", S, S, [](cairo_t* cr, double, double) {
        glossySphere(cr, C, C, R, rgb(0xA8703A));
        // Pinecone scales in staggered rows.
        for (int row = 0; row < 4; ++row)
            for (int k = -2; k <= 2; ++k) {
                // Rows are 10 px apart and odd rows shift by half the 11 px spacing. Scales more
                // than 0.78 R, about 27.7 px, from the centre are skipped to stay off the rim: in
                // the first row k = 2 lies 26.1 away and is kept, in the second it lies 27.8 away
                // and is dropped.
                double x = C + k * 11 + (row % 2) * 5.5, y = C - 14 + row * 10;
                if (std::hypot(x - C, y - C) > R * 0.78)
                    continue;
                // From 0 to pi cairo draws the lower half of the circle, so each scale hangs
                // downwards.
                cairo_arc(cr, x, y, 6, 0, M_PI);
                cairo_set_source_rgba(cr, 0.35, 0.18, 0.05, 0.8);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
        leaf(cr, C - 2, C - R + 6, 16, -2.4, rgb(0x49B52E));
        leaf(cr, C + 2, C - R + 6, 16, -0.7, rgb(0x5ACB35));
        shine(cr, C - 10, C - 15, 12, 6, 0.5);
    });
    a.add("PopColorT.png", S, S, [](cairo_t* cr, double, double) {
        glossySphere(cr, C, C, R, rgb(0x8FD14F));
        vineWrap(cr, C, C, R);
    });
    a.add("PopColorb.png", S, S, [](cairo_t* cr, double, double) {
        glossySphere(cr, C, C, R, rgb(0xD8332B));
        // Three crackers side by side. The outer two start 4 px lower and are 4 px shorter, so
        // their tops step down while all three end at C + 14.
        for (int k = -1; k <= 1; ++k) {
            double x = C + k * 11;
            roundedRect(cr, x - 5, C - 12 + std::abs(k) * 4, 10, 26 - std::abs(k) * 4, 2);
            linearFill(cr, x - 5, 0, x + 5, 0, rgb(0xFFE27A), rgb(0xE2A21C));
            cairo_fill_preserve(cr);
            setColour(cr, rgb(0x7A1A10));
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            cairo_move_to(cr, x, C - 12 + std::abs(k) * 4);
            cairo_line_to(cr, x + 2, C - 18 + std::abs(k) * 4);
            setColour(cr, rgb(0x3A2A1A));
            cairo_stroke(cr);
        }
        // The spark sits just above the end of the middle fuse, which stops at (C + 2, C - 18).
        starPath(cr, C + 2, C - 21, 5, 2, 5);
        setColour(cr, rgb(0xFFF3A0));
        cairo_fill(cr);
    });
    a.add("PopColorw.png", S, S, [](cairo_t* cr, double, double) {
        glossySphere(cr, C, C, R, rgb(0x7FC8F8));
        // A little house with a glowing door.
        cairo_move_to(cr, C - 16, C - 2);
        cairo_line_to(cr, C, C - 17);
        cairo_line_to(cr, C + 16, C - 2);
        cairo_close_path(cr);
        setColour(cr, rgb(0xD2472E));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x6A1A10));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // The wall starts one pixel above the roof's lower edge and is drawn over it, so no gap
        // shows between them. Wall and door both end at C + 16; move them together.
        roundedRect(cr, C - 12, C - 3, 24, 19, 2);
        setColour(cr, rgb(0xF5DCA8));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x7A5020));
        cairo_stroke(cr);
        roundedRect(cr, C - 4, C + 4, 8, 12, 3);
        radialFill(cr, C, C + 10, 8, rgb(0xFFF6A0), rgb(0xFFB000));
        cairo_fill(cr);
        shine(cr, C - 12, C - 16, 10, 5, 0.6);
    });
    a.add("PopColorR.png", S, S, [](cairo_t* cr, double, double) {
        glossySphere(cr, C, C, R, rgb(0x9AA6B8));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int k = 0; k < 2; ++k) {
            // Each arrow sweeps pi - 0.8, about 134 degrees, and the second starts half a turn
            // later. The 0.8 rad left between them is about 15.6 px along the ring, enough for the
            // 8 px arrowhead.
            double a0 = k * M_PI + 0.3, a1 = a0 + M_PI - 0.8;
            cairo_arc(cr, C, C, R * 0.55, a0, a1);
            setColour(cr, rgb(0xFFFFFF));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
            double ax = C + std::cos(a1) * R * 0.55, ay = C + std::sin(a1) * R * 0.55;
            // This is the unit tangent at the arc's end, in the direction of travel. The tip goes
            // 8 px along it, and the two base corners 7 px to either side at right angles, so the
            // head follows any change to the angles.
            double tx = -std::sin(a1), ty = std::cos(a1);
            cairo_move_to(cr, ax + tx * 8, ay + ty * 8);
            cairo_line_to(cr, ax - ty * 7, ay + tx * 7);
            cairo_line_to(cr, ax + ty * 7, ay - tx * 7);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        cairo_arc(cr, C, C, 5, 0, 2 * M_PI);
        setColour(cr, rgb(0x4A5568));
        cairo_fill(cr);
    });
    a.add("PopColorN.png", S, S, [](cairo_t* cr, double, double) { clearGlass(cr, C, C, R, 0.05); });
    // The same shell as the one above but without the extra tint, so its middle is clearer.
    a.add("qipao.png", S, S, [](cairo_t* cr, double, double) { clearGlass(cr, C, C, R, 0.0); });
    a.add("PopColorc.png", S, S, [](cairo_t* cr, double, double) {
        glossySphere(cr, C, C, R, rgb(0xB0B0B0));
        // A swirl of every colour: it will take the colour of a match beside it.
        for (int i = 0; i < 6; ++i) {
            // One blade is drawn along fixed coordinates and turned by 60 degrees a step.
            // Restoring after each blade keeps the turns from adding up: i * pi / 3 is measured
            // from the upright position.
            cairo_save(cr);
            cairo_translate(cr, C, C);
            cairo_rotate(cr, i * M_PI / 3);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, R * 0.5, -R * 0.1, R * 0.55, -R * 0.55, R * 0.2, -R * 0.8);
            cairo_curve_to(cr, R * 0.1, -R * 0.5, R * 0.1, -R * 0.2, 0, 0);
            setColour(cr, bubbleColour(i).colour);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        cairo_arc(cr, C, C, R * 0.22, 0, 2 * M_PI);
        setColour(cr, rgb(0xFFFFFF));
        cairo_fill(cr);
        cairo_arc(cr, C + 1, C, R * 0.1, 0, 2 * M_PI);
        setColour(cr, rgb(0x202020));
        cairo_fill(cr);
        shine(cr, C - R * 0.3, C - R * 0.45, R * 0.38, R * 0.2, 0.7);
    });
    a.add("PopColore.png", S, S, [](cairo_t* cr, double, double) {
        glossySphere(cr, C, C, R, rgb(0x8EC7E8));
        // The scale turns the circle into an oval about 19.4 px by 24.9 px from its centre. The
        // transform is restored before filling and stroking; the path survives the restore, and
        // the outline keeps an even width instead of being squeezed at the sides.
        cairo_save(cr);
        cairo_translate(cr, C, C + 2);
        cairo_scale(cr, 0.78, 1.0);
        cairo_arc(cr, 0, 0, R * 0.7, 0, 2 * M_PI);
        cairo_restore(cr);
        radialFill(cr, C - 6, C - 8, R * 0.9, rgb(0xFFFDF2), rgb(0xE6D2A8));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x9A7A48));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        const double spots[4][3] = {{-7, -8, 3.5}, {6, -2, 4.5}, {-4, 9, 3}, {8, 12, 2.5}};
        for (const auto& s : spots) {
            cairo_arc(cr, C + s[0], C + s[1], s[2], 0, 2 * M_PI);
            setColour(cr, rgb(0xC09A60));
            cairo_fill(cr);
        }
        shine(cr, C - 8, C - 14, 7, 4, 0.8);
    });
    a.add("PopColors.png", S, S, [](cairo_t* cr, double, double) {
        glossySphere(cr, C, C, R, rgb(0x8C8A86), 0.08);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The cracks are separate lines in one path, stroked once. With a partly transparent
        // colour, stroking them one by one would leave darker spots where they meet.
        cairo_move_to(cr, C - 18, C - 8);
        cairo_line_to(cr, C - 6, C - 2);
        cairo_line_to(cr, C - 2, C + 12);
        cairo_move_to(cr, C - 6, C - 2);
        cairo_line_to(cr, C + 8, C - 10);
        cairo_move_to(cr, C + 10, C + 6);
        cairo_line_to(cr, C + 20, C + 2);
        cairo_set_source_rgba(cr, 0.2, 0.2, 0.2, 0.7);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        const double dots[3][2] = {{12, -16}, {-14, 14}, {16, 16}};
        for (const auto& d : dots) {
            cairo_arc(cr, C + d[0], C + d[1], 2.5, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.3, 0.3, 0.3, 0.6);
            cairo_fill(cr);
        }
    });
    a.add("PopColorL.png", S, S, [](cairo_t* cr, double, double) { cloud(cr, C, C + 2, R * 1.0, 0.97); });
    a.add("mogu.png", S, S, [](cairo_t* cr, double, double) {
        // The glow fades to nothing at R, so the rocket seems to float without a visible disc. At
        // 0.85 S the rocket is 64.6 px long and stays within the picture.
        cairo_arc(cr, C, C, R, 0, 2 * M_PI);
        radialFill(cr, C, C, R, rgb(0xFFEFB0, 0.9), rgb(0xFF9A30, 0.0));
        cairo_fill(cr);
        rocketShape(cr, C, C, S * 0.85, rgb(0xE8402E), rgb(0x2F6FE4));
    });
    a.add("radial.png", S, S, [](cairo_t* cr, double, double) {
        glossySphere(cr, C, C, R, rgb(0x3A3F66));
        // At 0.72 S the rocket is 54.7 px long and its fin tips lie about 34.3 px from the centre,
        // just inside the sphere's radius of 35.5. A larger factor would push them over the edge.
        rocketShape(cr, C, C, S * 0.72, rgb(0xF2F2F2), rgb(0xF3A21C));
    });
    a.add("spider.png", 60, 60, [](cairo_t* cr, double w, double) { spiderShape(cr, w / 2, w / 2, w * 0.4); });
    a.add("bat.png", S, S, [](cairo_t* cr, double, double) { batShape(cr, C, C, R); });
    a.add("miaozhun.png", S, S, [](cairo_t* cr, double, double) {
        // Where the shot will land: a dashed ring with a soft fill.
        cairo_arc(cr, C, C, R - 3, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
        cairo_fill_preserve(cr);
        // Seven pixels on and five off repeat every 12 px. The ring's radius is 32.5 and its
        // length about 204.2 px, so almost exactly 17 dashes fit and the ends meet cleanly. Change
        // the radius and the dash together.
        double dash[] = {7, 5};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        // The dash pattern stays in the context until it is changed, so it is cleared to keep
        // later strokes solid.
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_arc(cr, C, C, 5, 0, 2 * M_PI);
        cairo_fill(cr);
    });
    a.add("Bomb.png", S, S, [](cairo_t* cr, double, double) { bombShape(cr, C - 2, C + 4, R * 0.92, rgb(0x2E3348)); });
    a.add("BombBg.png", 100, 100, [](cairo_t* cr, double w, double h) { halo(cr, w, h, rgb(0xFFB020)); });
    a.add("Vine.png", S, S, [](cairo_t* cr, double, double) {
        glossySphere(cr, C, C, R, rgb(0x5DBE35));
        vineWrap(cr, C, C, R);
        leaf(cr, C, C - R + 2, 18, -1.57, rgb(0x3FA82A));
    });
    a.add("VineBg.png", 100, 100, [](cairo_t* cr, double w, double h) { halo(cr, w, h, rgb(0x7BE04A)); });
    a.add("colorBall.png", S, S, [](cairo_t* cr, double, double) { rainbowBall(cr, C, C, R); });
    a.add("colorBallBg.png", 100, 100, [](cairo_t* cr, double w, double h) { halo(cr, w, h, rgb(0xFF7AD8)); });
    a.add("obs_nail.png", 36, 36, [](cairo_t* cr, double w, double) {
        double c = w / 2;
        // The shadow is the head's circle moved by (1, 2). With a radius of 15 it ends at 34
        // across and 35 down, inside the 36 px picture.
        cairo_arc(cr, c + 1, c + 2, c - 3, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill(cr);
        glossySphere(cr, c, c, c - 3, rgb(0xB8C0CC), 0.1);
        cairo_move_to(cr, c - 7, c);
        cairo_line_to(cr, c + 7, c);
        cairo_move_to(cr, c, c - 7);
        cairo_line_to(cr, c, c + 7);
        cairo_set_source_rgba(cr, 0.25, 0.28, 0.35, 0.9);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    a.add("obs_ice.png", 60, 60, [](cairo_t* cr, double w, double) {
        roundedRect(cr, 3, 3, w - 6, w - 6, 10);
        // Both colours are partly transparent, 0.85 fading to 0.6, so whatever lies under the ice
        // still shows through.
        linearFill(cr, 0, 0, w, w, rgb(0xE8FBFF, 0.85), rgb(0x7FD0F0, 0.6));
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_move_to(cr, 12, 10);
        cairo_line_to(cr, 24, 26);
        cairo_line_to(cr, 20, 40);
        cairo_move_to(cr, 24, 26);
        cairo_line_to(cr, 44, 22);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        shine(cr, 18, 14, 10, 5, 0.8);
    });
    a.add("JL_qiu.png", S, S, [](cairo_t* cr, double, double) {
        // The spirit: a friendly glowing sprite with little wings.
        radialFill(cr, C, C - 4, R, rgb(0xFFFFD0, 0.55), rgb(0xFFF080, 0.0));
        cairo_arc(cr, C, C - 4, R, 0, 2 * M_PI);
        cairo_fill(cr);
        for (int side = -1; side <= 1; side += 2) {
            cairo_save(cr);
            cairo_translate(cr, C + side * 10, C - 18);
            // Flattens each wing to an ellipse of 9 by about 5 px. The wings come before the body,
            // which overlaps their inner ends.
            cairo_scale(cr, 1, 0.55);
            cairo_arc(cr, 0, 0, 9, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 0.85, 0.95, 1, 0.85);
            cairo_fill(cr);
        }
        glossySphere(cr, C, C - 12, 9, rgb(0xFFE46A), 0.08);
        // Both eyes share one path. The line cairo draws between the two arcs has no area, so the
        // fill does not show it.
        cairo_arc(cr, C - 3, C - 12, 1.5, 0, 2 * M_PI);
        cairo_arc(cr, C + 3, C - 12, 1.5, 0, 2 * M_PI);
        setColour(cr, rgb(0x3A2A10));
        cairo_fill(cr);
    });
    for (int d = 0; d <= 9; ++d) {
        // The double layer: a shell of the second colour with its symbol on
        // top, so both colours of the cell can be read at a glance.
        a.add("s" + std::to_string(d) + ".png", S, S, [d](cairo_t* cr, double, double) {
            // Only digits 1 to 6 have a bubble colour. 0 and 7 to 9 get a grey ring without a
            // symbol, and the test also keeps d - 1 within the palette's six entries.
            bool coloured = d >= 1 && d <= 6;
            Rgb c = coloured ? bubbleColour(d - 1).colour : rgb(0xA0A0A0);
            // Both circles run in the same direction, so the default winding rule would fill the
            // whole disc. Even-odd leaves the inner one empty, and the bubble beneath shows
            // through the ring.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_arc(cr, C, C, R, 0, 2 * M_PI);
            cairo_arc(cr, C, C, R * 0.7, 0, 2 * M_PI);
            linearFill(cr, 0, 0, 0, S, lighter(c, 0.35), darker(c, 0.3));
            cairo_fill(cr);
            // The fill rule persists in the context, so it is set back before anything else is
            // filled.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_arc(cr, C, C, R * 0.7, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            cairo_arc(cr, C, C, R, 0, 2 * M_PI);
            setColour(cr, darker(c, 0.6));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            if (coloured) {
                // The badge sits 22 px right of and above the centre with a radius of about 11.4,
                // so it covers part of the ring and ends near 71.4 of the 76 px.
                glossySphere(cr, C + R * 0.62, C - R * 0.62, R * 0.32, c, 0.1);
                drawSymbol(cr, bubbleColour(d - 1).symbol, C + R * 0.62, C - R * 0.6, R * 0.17, darker(c, 0.6));
            }
        });
    }
    // Names and colours are matched by position; a new rocket needs an entry in both arrays and a
    // higher loop limit.
    const char* rockets[3] = {"baizhur.png", "baozhuy.png", "baozhub.png"};
    const unsigned rocketColours[3] = {0xE8302E, 0xFFD21A, 0x2F6FE4};
    for (int i = 0; i < 3; ++i) {
        unsigned col = rocketColours[i];
        a.add(rockets[i], 30, 54, [col](cairo_t* cr, double w, double h) {
            rocketShape(cr, w / 2, h / 2, h * 0.9, rgb(col), rgb(0xFFFFFF));
        });
    }
}

} // namespace

// The helpers above are in an unnamed namespace, so this is the one function other sources can
// link to.
void addCellArt(Art& a) { addBodies(a); }

} // namespace contentgen
