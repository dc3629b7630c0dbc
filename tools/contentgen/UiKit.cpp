/*
 * Draws buttons, ribbons, captions and icons as vector shapes straight onto the caller's cairo
 * context. The recurring recipe is to build a path, fill it with cairo_fill_preserve so the path
 * survives, then stroke the same path in a darker tone, which outlines the shape and clears the
 * path. Later shapes paint over earlier ones, so the order of the blocks decides what hides what.
 * Callers should arrive with an empty path, because cairo_arc joins itself to an existing current
 * point with a line. Colour, line width, cap and join are set on the shared context and stay
 * changed after a call; save and restore bracket just the local transforms. Icon proportions are
 * fractions of r, so one set of numbers serves many sizes.
 */
#include "tools/contentgen/UiKit.h"

#include "tools/contentgen/Palette.h"

#include <cmath>

namespace contentgen {

namespace ui {
// These build their value on each call, so code that uses them during static initialisation does
// not depend on initialisation order.
Rgb green() { return rgb(0x4CC23A); }
Rgb orange() { return rgb(0xFF9A1F); }
Rgb blue() { return rgb(0x2F8FE8); }
Rgb pink() { return rgb(0xF25A9C); }
Rgb grey() { return rgb(0x9AA0A8); }
Rgb cream() { return rgb(0xFFF4DA); }
Rgb brown() { return rgb(0x8A4B22); }
Rgb ink() { return rgb(0x3A1E0E); }
}

// Draws from the origin to (w, h), so the caller translates the context to place the button. The 3
// unit margin leaves room for the outline, which straddles the edge of the face.
void pillButton(cairo_t* cr, double w, double h, Rgb c, const std::string& label, double ts)
{
    double m = 3;
    // The dark base goes down first and ends lower than the face, leaving a lip that gives the
    // button thickness. With h = 60 the base runs from y = 7 to 57 and the face from 3 to 52, so 5
    // units show below.
    roundedRect(cr, m, m + 4, w - 2 * m, h - 2 * m - 4, (h - 2 * m) / 2.2);
    setColour(cr, darker(c, 0.45));
    cairo_fill(cr);
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m - 5, (h - 2 * m) / 2.2);
    linearFill(cr, 0, m, 0, h - m - 5, lighter(c, 0.3), darker(c, 0.1));
    cairo_fill_preserve(cr);
    setColour(cr, darker(c, 0.55));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The highlight is inset by 0.12h on both sides, hence the 0.24h taken off the width. Its
    // radius is half its height, which makes the ends fully round.
    roundedRect(cr, m + h * 0.12, m + 3, w - 2 * m - h * 0.24, (h - 2 * m) * 0.36, (h - 2 * m) * 0.18);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    if (!label.empty()) {
        // A size of zero or less means automatic, 0.42 of the height. Either way the size drops by
        // 1 until the label fits in w - h/2, which keeps it off the round ends. The loop gives up
        // once the size is 8 or less, so a very long label can still overflow: with h = 60 it
        // starts at 25.2 and can end at 7.2.
        double size = ts > 0 ? ts : h * 0.42;
        while (textWidth(label, size) > w - h * 0.5 && size > 8)
            size -= 1;
        // Raised by 3 because the face, not the whole button, is what the label should look
        // centred on: the middle of the face is at h/2 - 2.5.
        text(cr, label, w / 2, h / 2 - 3, size, rgb(0xFFFFFF), darker(c, 0.6), size * 0.09);
    }
}

// The lower disc is shifted down by 0.08r, so the drawing reaches about 1.08r below the centre.
// Allow for that when sizing the surface.
void roundButton(cairo_t* cr, double cx, double cy, double r, Rgb c)
{
    cairo_arc(cr, cx, cy + r * 0.08, r, 0, 2 * M_PI);
    setColour(cr, darker(c, 0.5));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r * 0.97, 0, 2 * M_PI);
    linearFill(cr, 0, cy - r, 0, cy + r, lighter(c, 0.35), darker(c, 0.1));
    cairo_fill_preserve(cr);
    setColour(cr, darker(c, 0.6));
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    shine(cr, cx - r * 0.1, cy - r * 0.5, r * 0.6, r * 0.25, 0.45);
}

// The rectangle given is that of the front band; the tails stick out past it. With h = 100, tail
// is 60, so each end reaches about 36 units sideways and 25 below, plus the outline.
void ribbon(cairo_t* cr, double x, double y, double w, double h, Rgb c)
{
    double tail = h * 0.6;
    // The tails are drawn before the band so that it covers their inner ends. Multiplying by side
    // mirrors one set of points: for h = 100 on the left, the inner edge is at x + 72, the outer
    // tips at x - 36 and the notch at x - 6.
    for (int side = -1; side <= 1; side += 2) {
        double ex = side < 0 ? x : x + w;
        cairo_move_to(cr, ex - side * tail * 1.2, y + h * 0.25);
        cairo_line_to(cr, ex + side * tail * 0.6, y + h * 0.25);
        cairo_line_to(cr, ex + side * tail * 0.1, y + h * 0.75);
        cairo_line_to(cr, ex + side * tail * 0.6, y + h * 1.25);
        cairo_line_to(cr, ex - side * tail * 1.2, y + h * 1.25);
        cairo_close_path(cr);
        setColour(cr, darker(c, 0.3));
        cairo_fill_preserve(cr);
        setColour(cr, darker(c, 0.6));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, x, y);
    // Top and bottom edges are both pulled up by 0.18h, so the band arches without changing
    // thickness in the middle. A cubic curve covers three quarters of that pull, so h = 100 gives
    // a rise of 13.5.
    cairo_curve_to(cr, x + w * 0.3, y - h * 0.18, x + w * 0.7, y - h * 0.18, x + w, y);
    cairo_line_to(cr, x + w, y + h);
    cairo_curve_to(cr, x + w * 0.7, y + h * 0.82, x + w * 0.3, y + h * 0.82, x, y + h);
    cairo_close_path(cr);
    linearFill(cr, 0, y, 0, y + h, lighter(c, 0.25), darker(c, 0.1));
    cairo_fill_preserve(cr);
    setColour(cr, darker(c, 0.6));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void caption(cairo_t* cr, double w, double h, const std::string& s, Rgb top, Rgb bottom, double size)
{
    double ts = size > 0 ? size : h * 0.62;
    while (textWidth(s, ts) > w * 0.94 && ts > 8)
        ts -= 1;
    // The shadow pass comes first, offset right and down, so the outlined letters land on top of
    // it.
    text(cr, s, w / 2 + 2, h / 2 + 3, ts, rgb(0x000000, 0.35), rgb(0x000000, 0.35), ts * 0.12);
    text(cr, s, w / 2, h / 2, ts, top, ui::ink(), ts * 0.11, Face::Bold, bottom);
}

void iconHeart(cairo_t* cr, double cx, double cy, double r, Rgb c)
{
    // A negative red channel is the marker for "no colour given", and it is what the default
    // argument in the header passes. The swap has to happen before lighter and darker use c.
    if (c.r < 0)
        c = rgb(0xF23B4C);
    heartPath(cr, cx, cy, r * 0.95);
    linearFill(cr, 0, cy - r, 0, cy + r, lighter(c, 0.3), darker(c, 0.2));
    cairo_fill_preserve(cr);
    setColour(cr, darker(c, 0.55));
    // The floor keeps small hearts outlined: r = 10 would give 0.9 and gets 1.5, while r = 20
    // gives 1.8 and is left alone.
    cairo_set_line_width(cr, std::max(1.5, r * 0.09));
    cairo_stroke(cr);
    shine(cr, cx - r * 0.38, cy - r * 0.4, r * 0.28, r * 0.16, 0.7);
}

void iconCoin(cairo_t* cr, double cx, double cy, double r)
{
    // The dark disc sits slightly low and shows as the coin's edge below the face.
    cairo_arc(cr, cx, cy + r * 0.08, r, 0, 2 * M_PI);
    setColour(cr, rgb(0xB86F08));
    cairo_fill(cr);
    // The face has radius 0.96r and its outline is 0.08r wide, half of it outside the path, so the
    // outer edge lands exactly on r.
    cairo_arc(cr, cx, cy, r * 0.96, 0, 2 * M_PI);
    radialFill(cr, cx - r * 0.3, cy - r * 0.3, r * 1.3, rgb(0xFFF07A), rgb(0xF0A810));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x9A5A05));
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * M_PI);
    setColour(cr, rgb(0xD88A0A));
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    starPath(cr, cx, cy + r * 0.03, r * 0.45, r * 0.2);
    setColour(cr, rgb(0xFFF7C0));
    cairo_fill(cr);
}

// Both states share one outline path and differ in gradient, outline colour and the final shine,
// so filled and empty stars line up when placed side by side or swapped.
void iconStar(cairo_t* cr, double cx, double cy, double r, bool filled)
{
    starPath(cr, cx, cy + r * 0.08, r, r * 0.48);
    if (filled) {
        linearFill(cr, 0, cy - r, 0, cy + r, rgb(0xFFF27A), rgb(0xF5A412));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0xA85A05));
    } else {
        linearFill(cr, 0, cy - r, 0, cy + r, rgb(0x8A7A9A), rgb(0x5A4A6A));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x3A2A4A));
    }
    cairo_set_line_width(cr, std::max(1.5, r * 0.1));
    // Round joins stop the sharp tips from growing long mitre spikes. The setting remains on the
    // context afterwards.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    if (filled)
        shine(cr, cx - r * 0.15, cy - r * 0.2, r * 0.25, r * 0.14, 0.7);
}

// Sixteen steps of 22.5 degrees alternate between r and 0.78r, giving eight teeth with eight gaps.
// Each step emits two points, 11.25 degrees either side of its angle, so a step ends at the angle
// where the next begins and the sides of the teeth are radial.
void iconGear(cairo_t* cr, double cx, double cy, double r)
{
    cairo_new_path(cr);
    for (int i = 0; i < 16; ++i) {
        double a = i * M_PI / 8;
        double rr = (i % 2 == 0) ? r : r * 0.78;
        double a0 = a - M_PI / 16, a1 = a + M_PI / 16;
        // After cairo_new_path there is no current point, so the first cairo_line_to acts as a
        // move and no stray line leads in.
        cairo_line_to(cr, cx + rr * std::cos(a0), cy + rr * std::sin(a0));
        cairo_line_to(cr, cx + rr * std::cos(a1), cy + rr * std::sin(a1));
    }
    cairo_close_path(cr);
    // Without a new sub-path, cairo_arc_negative would draw a line from the rim to the hub. The
    // hub runs in the opposite direction to the teeth, so under cairo's default winding rule the
    // two cancel and the centre stays open. Drawn with cairo_arc it would be filled in.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r * 0.35, 2 * M_PI, 0);
    setColour(cr, rgb(0xFFFFFF));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x2A3A5A));
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
}

void iconClose(cairo_t* cr, double cx, double cy, double r)
{
    // The button must come first, as it paints over the whole disc that the X sits on.
    roundButton(cr, cx, cy, r, rgb(0xE8453A));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    double k = r * 0.38;
    cairo_move_to(cr, cx - k, cy - k);
    cairo_line_to(cr, cx + k, cy + k);
    cairo_move_to(cr, cx + k, cy - k);
    cairo_line_to(cr, cx - k, cy + k);
    setColour(cr, rgb(0x6A1008));
    cairo_set_line_width(cr, r * 0.32);
    // The same X is stroked twice, wide and dark, then narrower and white. For r = 50 the widths
    // are 16 and 10, which leaves a dark border of 3 on each side.
    cairo_stroke_preserve(cr);
    setColour(cr, rgb(0xFFFFFF));
    cairo_set_line_width(cr, r * 0.2);
    cairo_stroke(cr);
}

void iconPlay(cairo_t* cr, double cx, double cy, double r)
{
    cairo_move_to(cr, cx - r * 0.45, cy - r * 0.6);
    cairo_line_to(cr, cx + r * 0.6, cy);
    cairo_line_to(cr, cx - r * 0.45, cy + r * 0.6);
    // A fill closes the triangle by itself but a stroke does not, so the back edge would lack its
    // outline without this.
    cairo_close_path(cr);
    setColour(cr, rgb(0xFFFFFF));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x1E5A12));
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
}

void iconLock(cairo_t* cr, double cx, double cy, double r)
{
    // With y pointing down, the range from pi to 2 pi is the upper half circle. The shackle ends
    // at cy - 0.15r, just below the body's top at cy - 0.2r, so the body drawn next hides the cut
    // ends.
    cairo_arc(cr, cx, cy - r * 0.15, r * 0.42, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, r * 0.2);
    setColour(cr, rgb(0x7A8494));
    cairo_stroke(cr);
    roundedRect(cr, cx - r * 0.62, cy - r * 0.2, r * 1.24, r * 0.95, r * 0.15);
    linearFill(cr, 0, cy - r * 0.2, 0, cy + r * 0.75, rgb(0xFFD75A), rgb(0xD08A10));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x6A3A05));
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy + r * 0.2, r * 0.13, 0, 2 * M_PI);
    // The move starts a separate sub-path for the keyhole slot. The stroke draws the ring and the
    // slot, and the fill then closes the disc; the slot is a bare line with no area, so the fill
    // adds nothing to it.
    cairo_move_to(cr, cx, cy + r * 0.2);
    cairo_line_to(cr, cx, cy + r * 0.5);
    setColour(cr, rgb(0x5A2A05));
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
}

void iconVideo(cairo_t* cr, double cx, double cy, double r, bool grey)
{
    Rgb c = grey ? rgb(0x8A8A8A) : rgb(0x3A7BE8);
    roundedRect(cr, cx - r, cy - r * 0.62, r * 1.4, r * 1.24, r * 0.22);
    linearFill(cr, 0, cy - r, 0, cy + r, lighter(c, 0.3), darker(c, 0.1));
    cairo_fill_preserve(cr);
    setColour(cr, darker(c, 0.6));
    cairo_set_line_width(cr, r * 0.09);
    cairo_stroke(cr);
    // The lens begins at 0.42r, just right of the body, which spans from -r to 0.4r. Its outline
    // reuses the line width set for the body.
    cairo_move_to(cr, cx + r * 0.42, cy - r * 0.15);
    cairo_line_to(cr, cx + r, cy - r * 0.5);
    cairo_line_to(cr, cx + r, cy + r * 0.5);
    cairo_line_to(cr, cx + r * 0.42, cy + r * 0.15);
    cairo_close_path(cr);
    setColour(cr, c);
    cairo_fill_preserve(cr);
    setColour(cr, darker(c, 0.6));
    cairo_stroke(cr);
    // The play mark is placed around the body's middle, cx - 0.3r, rather than around the icon's
    // centre.
    cairo_move_to(cr, cx - r * 0.5, cy - r * 0.32);
    cairo_line_to(cr, cx + r * 0.05, cy);
    cairo_line_to(cr, cx - r * 0.5, cy + r * 0.32);
    cairo_close_path(cr);
    setColour(cr, rgb(0xFFFFFF));
    cairo_fill(cr);
}

// Draws a single diagonal bar, from upper left to lower right, as a white stroke with a narrower
// red one inside it. Callers run it last so that it lies over the finished icon.
static void cross(cairo_t* cr, double cx, double cy, double r)
{
    cairo_move_to(cr, cx - r * 0.8, cy - r * 0.8);
    cairo_line_to(cr, cx + r * 0.8, cy + r * 0.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, rgb(0xFFFFFF));
    cairo_set_line_width(cr, r * 0.3);
    cairo_stroke_preserve(cr);
    setColour(cr, rgb(0xE02A2A));
    cairo_set_line_width(cr, r * 0.17);
    cairo_stroke(cr);
}

void iconNote(cairo_t* cr, double cx, double cy, double r, bool crossed)
{
    cairo_save(cr);
    // The scale turns a circle into an oval note head. The restore resets the transform but keeps
    // the path, so both heads gather into one fill.
    cairo_translate(cr, cx - r * 0.25, cy + r * 0.45);
    cairo_scale(cr, 1.25, 1);
    cairo_arc(cr, 0, 0, r * 0.28, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + r * 0.45, cy + r * 0.3);
    cairo_scale(cr, 1.25, 1);
    // The current point left by the first head makes cairo join the two with a line. Each circle
    // ends where it started, so the closing edge runs back along that line and encloses no area.
    // Stroking this path instead of filling it would show the link.
    cairo_arc(cr, 0, 0, r * 0.28, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, rgb(0xFFFFFF));
    cairo_fill(cr);
    // One open line forms the left stem, the slanted beam and the right stem. It starts and ends
    // inside the heads, so the joints are hidden, and it takes the white set for them.
    cairo_move_to(cr, cx + r * 0.05, cy + r * 0.45);
    cairo_line_to(cr, cx + r * 0.05, cy - r * 0.6);
    cairo_line_to(cr, cx + r * 0.75, cy - r * 0.75);
    cairo_line_to(cr, cx + r * 0.75, cy + r * 0.3);
    cairo_set_line_width(cr, r * 0.16);
    cairo_stroke(cr);
    if (crossed)
        cross(cr, cx, cy, r);
}

void iconSpeaker(cairo_t* cr, double cx, double cy, double r, bool crossed)
{
    cairo_move_to(cr, cx - r * 0.8, cy - r * 0.3);
    cairo_line_to(cr, cx - r * 0.4, cy - r * 0.3);
    cairo_line_to(cr, cx + r * 0.1, cy - r * 0.75);
    cairo_line_to(cr, cx + r * 0.1, cy + r * 0.75);
    cairo_line_to(cr, cx - r * 0.4, cy + r * 0.3);
    cairo_line_to(cr, cx - r * 0.8, cy + r * 0.3);
    cairo_close_path(cr);
    setColour(cr, rgb(0xFFFFFF));
    cairo_fill(cr);
    // Two waves at radii 0.35r and 0.7r, centred on the mouth of the cone and opening about 46
    // degrees up and down. Each is stroked on its own, otherwise a line would connect them.
    for (int k = 1; k <= 2; ++k) {
        cairo_arc(cr, cx + r * 0.1, cy, r * 0.35 * k, -0.8, 0.8);
        cairo_set_line_width(cr, r * 0.12);
        cairo_stroke(cr);
    }
    if (crossed)
        cross(cr, cx, cy, r);
}

void iconGift(cairo_t* cr, double cx, double cy, double r)
{
    roundedRect(cr, cx - r * 0.8, cy - r * 0.2, r * 1.6, r * 1.0, r * 0.1);
    linearFill(cr, 0, cy - r * 0.2, 0, cy + r * 0.8, rgb(0xF2475A), rgb(0xB81A30));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x6A0A18));
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    // The lid is wider than the box and overlaps its top, so it has to follow it. Its outline
    // keeps the box's line width.
    roundedRect(cr, cx - r * 0.92, cy - r * 0.5, r * 1.84, r * 0.35, r * 0.08);
    setColour(cr, rgb(0xFF5A6E));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x6A0A18));
    cairo_stroke(cr);
    // The band runs from the top of the lid, -0.5r, to the bottom of the box, 0.8r, and so crosses
    // both.
    cairo_rectangle(cr, cx - r * 0.14, cy - r * 0.5, r * 0.28, r * 1.3);
    setColour(cr, rgb(0xFFD23A));
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * r * 0.3, cy - r * 0.72);
        // The sign of side mirrors the tilt, so both loops of the bow droop at their outer ends.
        cairo_rotate(cr, side * 0.5);
        cairo_scale(cr, 1, 0.6);
        cairo_arc(cr, 0, 0, r * 0.3, 0, 2 * M_PI);
        // The transform is undone before the stroke; under the 0.6 vertical scale the outline
        // would come out thinner at top and bottom than at the sides.
        cairo_restore(cr);
        setColour(cr, rgb(0xFFD23A));
        cairo_fill_preserve(cr);
        setColour(cr, rgb(0x9A6A05));
        cairo_set_line_width(cr, r * 0.06);
        cairo_stroke(cr);
    }
}

void iconClock(cairo_t* cr, double cx, double cy, double r)
{
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColour(cr, rgb(0xFFFFFF));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x2A4A8A));
    cairo_set_line_width(cr, r * 0.14);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.6);
    // Moving back to the centre gives the second hand its own sub-path. Both hands keep the ring's
    // colour, and the time shown is fixed.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.45, cy + r * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.12);
    cairo_stroke(cr);
}

void iconDrop(cairo_t* cr, double cx, double cy, double r)
{
    // Goes from the tip down the right side and back up the left with mirrored control points, so
    // a change on one side needs its twin on the other. The tangents are vertical at the widest
    // points and horizontal at the bottom, which leaves the tip as the one corner.
    cairo_move_to(cr, cx, cy - r);
    cairo_curve_to(cr, cx + r * 0.3, cy - r * 0.45, cx + r * 0.75, cy - r * 0.05, cx + r * 0.75, cy + r * 0.3);
    cairo_curve_to(cr, cx + r * 0.75, cy + r * 0.75, cx + r * 0.4, cy + r, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.4, cy + r, cx - r * 0.75, cy + r * 0.75, cx - r * 0.75, cy + r * 0.3);
    cairo_curve_to(cr, cx - r * 0.75, cy - r * 0.05, cx - r * 0.3, cy - r * 0.45, cx, cy - r);
    cairo_close_path(cr);
    linearFill(cr, cx - r, cy - r, cx + r, cy + r, rgb(0x9BE8FF), rgb(0x1878D8));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x0A3A7A));
    cairo_set_line_width(cr, std::max(1.5, r * 0.08));
    cairo_stroke(cr);
    shine(cr, cx - r * 0.3, cy + r * 0.05, r * 0.16, r * 0.3, 0.8);
}

void iconBird(cairo_t* cr, double cx, double cy, double r, Rgb body)
{
    // Round little bird facing right.
    cairo_move_to(cr, cx - r * 0.6, cy + r * 0.1);
    cairo_line_to(cr, cx - r * 1.05, cy - r * 0.2);
    cairo_line_to(cr, cx - r * 0.95, cy + r * 0.35);
    cairo_close_path(cr);
    setColour(cr, darker(body, 0.2));
    cairo_fill(cr);
    glossySphere(cr, cx, cy, r * 0.75, body, 0.06);
    cairo_save(cr);
    // The wing is a circle squashed and tilted in a local transform; the path outlives the restore
    // and is filled afterwards.
    cairo_translate(cr, cx - r * 0.1, cy + r * 0.2);
    cairo_rotate(cr, -0.4);
    cairo_scale(cr, 1, 0.55);
    cairo_arc(cr, 0, 0, r * 0.42, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, darker(body, 0.25));
    cairo_fill(cr);
    cairo_arc(cr, cx + r * 0.3, cy - r * 0.2, r * 0.18, 0, 2 * M_PI);
    setColour(cr, rgb(0xFFFFFF));
    cairo_fill(cr);
    // The pupil sits 0.04r right of the eye's centre, which turns the gaze towards the beak. It
    // reaches 0.13r at most, inside the 0.18r white.
    cairo_arc(cr, cx + r * 0.34, cy - r * 0.2, r * 0.09, 0, 2 * M_PI);
    setColour(cr, rgb(0x1A1A1A));
    cairo_fill(cr);
    cairo_move_to(cr, cx + r * 0.65, cy - r * 0.05);
    cairo_line_to(cr, cx + r * 1.0, cy + r * 0.08);
    cairo_line_to(cr, cx + r * 0.62, cy + r * 0.22);
    cairo_close_path(cr);
    setColour(cr, rgb(0xFFA51A));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x8A4A05));
    // This outline is a fixed 1 unit and does not grow with r, unlike the other measurements here.
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void iconHome(cairo_t* cr, double cx, double cy, double r)
{
    cairo_move_to(cr, cx - r * 0.85, cy - r * 0.05);
    cairo_line_to(cr, cx, cy - r * 0.8);
    cairo_line_to(cr, cx + r * 0.85, cy - r * 0.05);
    cairo_line_to(cr, cx + r * 0.6, cy - r * 0.05);
    cairo_line_to(cr, cx + r * 0.6, cy + r * 0.7);
    cairo_line_to(cr, cx - r * 0.6, cy + r * 0.7);
    cairo_line_to(cr, cx - r * 0.6, cy - r * 0.05);
    cairo_close_path(cr);
    setColour(cr, rgb(0xFFFFFF));
    cairo_fill(cr);
    // The door ends at 0.2r + 0.5r = 0.7r, level with the bottom of the walls.
    roundedRect(cr, cx - r * 0.18, cy + r * 0.2, r * 0.36, r * 0.5, r * 0.05);
    setColour(cr, rgb(0x2F8FE8));
    cairo_fill(cr);
}

void iconScroll(cairo_t* cr, double cx, double cy, double r)
{
    roundedRect(cr, cx - r * 0.65, cy - r * 0.85, r * 1.3, r * 1.7, r * 0.15);
    linearFill(cr, 0, cy - r, 0, cy + r, rgb(0xFFF8E0), rgb(0xEAD2A0));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x7A5020));
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    // The three rows lie at -0.4r, 0 and 0.4r from the centre, each with a line on the right and a
    // small tick on the left.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, cx - r * 0.2, cy - r * 0.4 + i * r * 0.4);
        cairo_line_to(cr, cx + r * 0.4, cy - r * 0.4 + i * r * 0.4);
        cairo_set_line_width(cr, r * 0.09);
        cairo_stroke(cr);
        iconCheck(cr, cx - r * 0.4, cy - r * 0.4 + i * r * 0.4, r * 0.16);
    }
}

void iconTrophy(cairo_t* cr, double cx, double cy, double r)
{
    // The handles are whole rings; the cup drawn afterwards hides their inner parts.
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, cx + side * r * 0.5, cy - r * 0.3, r * 0.25, 0, 2 * M_PI);
        setColour(cr, rgb(0xD08A10));
        cairo_set_line_width(cr, r * 0.1);
        cairo_stroke(cr);
    }
    cairo_move_to(cr, cx - r * 0.55, cy - r * 0.7);
    cairo_line_to(cr, cx + r * 0.55, cy - r * 0.7);
    cairo_curve_to(cr, cx + r * 0.55, cy, cx + r * 0.2, cy + r * 0.15, cx + r * 0.1, cy + r * 0.25);
    cairo_line_to(cr, cx + r * 0.1, cy + r * 0.5);
    cairo_line_to(cr, cx + r * 0.4, cy + r * 0.75);
    cairo_line_to(cr, cx - r * 0.4, cy + r * 0.75);
    cairo_line_to(cr, cx - r * 0.1, cy + r * 0.5);
    cairo_line_to(cr, cx - r * 0.1, cy + r * 0.25);
    cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.15, cx - r * 0.55, cy, cx - r * 0.55, cy - r * 0.7);
    cairo_close_path(cr);
    // The gradient runs from left to right, so the y values do not matter and are left at 0.
    linearFill(cr, cx - r, 0, cx + r, 0, rgb(0xFFF07A), rgb(0xE89A10));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x7A4A05));
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    starPath(cr, cx, cy - r * 0.32, r * 0.22, r * 0.1);
    setColour(cr, rgb(0xFFFFFF));
    cairo_fill(cr);
}

void iconCalendar(cairo_t* cr, double cx, double cy, double r)
{
    roundedRect(cr, cx - r * 0.8, cy - r * 0.65, r * 1.6, r * 1.45, r * 0.15);
    setColour(cr, rgb(0xFFFFFF));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x3A2A5A));
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    // Shares position, width and corner radius with the page so the upper corners coincide.
    roundedRect(cr, cx - r * 0.8, cy - r * 0.65, r * 1.6, r * 0.45, r * 0.15);
    setColour(cr, rgb(0xF2475A));
    cairo_fill(cr);
    // The page below the red band spans -0.2r to 0.8r, and 0.3r is its middle.
    text(cr, "7", cx, cy + r * 0.3, r * 0.8, rgb(0x3A2A5A), rgb(0xFFFFFF), 0);
}

void iconSlot(cairo_t* cr, double cx, double cy, double r)
{
    roundedRect(cr, cx - r * 0.8, cy - r * 0.6, r * 1.6, r * 1.3, r * 0.2);
    linearFill(cr, 0, cy - r, 0, cy + r, rgb(0xFF6A5A), rgb(0xB81A2A));
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0x5A0A10));
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    for (int i = -1; i <= 1; ++i) {
        // Windows 0.4r wide at a spacing of 0.48r leave gaps of 0.08r.
        roundedRect(cr, cx + i * r * 0.48 - r * 0.2, cy - r * 0.35, r * 0.4, r * 0.7, r * 0.06);
        setColour(cr, rgb(0xFFFFFF));
        cairo_fill(cr);
        text(cr, "7", cx + i * r * 0.48, cy, r * 0.45, rgb(0xE8302E), rgb(0xFFFFFF), 0);
    }
    cairo_move_to(cr, cx + r * 0.8, cy - r * 0.1);
    cairo_line_to(cr, cx + r * 1.0, cy - r * 0.1);
    cairo_line_to(cr, cx + r * 1.0, cy - r * 0.75);
    setColour(cr, rgb(0x5A5A6A));
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke(cr);
    // The knob is drawn last to cover the end of the lever. It reaches 1.14r to the right, beyond
    // the nominal radius.
    cairo_arc(cr, cx + r * 1.0, cy - r * 0.8, r * 0.14, 0, 2 * M_PI);
    setColour(cr, rgb(0xF2475A));
    cairo_fill(cr);
}

void iconCheck(cairo_t* cr, double cx, double cy, double r)
{
    cairo_move_to(cr, cx - r * 0.7, cy);
    cairo_line_to(cr, cx - r * 0.15, cy + r * 0.55);
    cairo_line_to(cr, cx + r * 0.8, cy - r * 0.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, rgb(0x1E6A12));
    cairo_set_line_width(cr, r * 0.5);
    // The wide dark stroke and the narrower light one share the path, leaving a border of 0.1r on
    // each side.
    cairo_stroke_preserve(cr);
    setColour(cr, rgb(0x6AE84A));
    cairo_set_line_width(cr, r * 0.3);
    cairo_stroke(cr);
}

void iconArrows(cairo_t* cr, double cx, double cy, double r)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 2; ++k) {
        // The two arcs start half a turn apart and each sweeps pi - 0.9, about 128 degrees. The
        // first runs from 0.35 to about 2.59 radians and the second starts at about 3.49, so 0.9
        // radians stay free for the arrowhead.
        double a0 = k * M_PI + 0.35, a1 = a0 + M_PI - 0.9;
        cairo_arc(cr, cx, cy, r * 0.7, a0, a1);
        setColour(cr, rgb(0xFFFFFF));
        cairo_set_line_width(cr, r * 0.18);
        cairo_stroke(cr);
        double ax = cx + std::cos(a1) * r * 0.7, ay = cy + std::sin(a1) * r * 0.7;
        // This is the unit tangent at the arc's end, in the direction of travel. The tip goes 0.3r
        // along it, and the two base corners lie 0.26r inwards and outwards at right angles to it.
        double tx = -std::sin(a1), ty = std::cos(a1);
        cairo_move_to(cr, ax + tx * r * 0.3, ay + ty * r * 0.3);
        cairo_line_to(cr, ax - ty * r * 0.26, ay + tx * r * 0.26);
        cairo_line_to(cr, ax + ty * r * 0.26, ay - tx * r * 0.26);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

} // namespace contentgen
