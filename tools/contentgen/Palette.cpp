/*
 * Looks up a bubble's colour and symbol in one fixed table and draws both with cairo. colourBubble
 * paints the sphere first, then drawSymbol on top, which asks symbolPath for the outline twice:
 * once for the shadow, once for the white face. symbolPath leaves the painting to its caller.
 */
#include "tools/contentgen/Palette.h"

#include <cmath>

namespace contentgen {

const BubbleColour& bubbleColour(int i)
{
    // Lightness from darkest to lightest: purple, blue, red, green, cyan, yellow.
    static const BubbleColour colours[6] = {
        {'1', rgb(0xE8302E), Symbol::Heart, "red"},
        {'2', rgb(0xFFD21A), Symbol::Star, "yellow"},
        {'3', rgb(0x2456D6), Symbol::Circle, "blue"},
        {'4', rgb(0x3CC23A), Symbol::Triangle, "green"},
        {'5', rgb(0x8A2BC2), Symbol::Diamond, "purple"},
        {'6', rgb(0x2BD3E8), Symbol::Square, "cyan"},
    };
    // Any other index falls back to entry 0, red, so a code such as '7' (index 6) still yields a
    // valid reference.
    if (i < 0 || i > 5)
        i = 0;
    return colours[i];
}

void symbolPath(cairo_t* cr, Symbol s, double cx, double cy, double r)
{
    switch (s) {
    case Symbol::Heart:
        heartPath(cr, cx, cy + r * 0.1, r * 0.95);
        break;
    case Symbol::Star:
        starPath(cr, cx, cy + r * 0.05, r * 1.05, r * 0.45);
        break;
    case Symbol::Circle:
        // A ring: an open circle reads differently from every filled shape.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r * 0.85, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        // The inner circle runs the opposite way, so the hole stays open under the winding fill
        // rule as well as the even-odd one.
        cairo_arc_negative(cr, cx, cy, r * 0.42, 2 * M_PI, 0);
        break;
    case Symbol::Triangle:
        polygonPath(cr, cx, cy + r * 0.15, r * 1.0, 3, 0);
        break;
    case Symbol::Diamond:
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, cy - r);
        cairo_line_to(cr, cx + r * 0.68, cy);
        cairo_line_to(cr, cx, cy + r);
        cairo_line_to(cr, cx - r * 0.68, cy);
        cairo_close_path(cr);
        break;
    case Symbol::Square:
        roundedRect(cr, cx - r * 0.72, cy - r * 0.72, r * 1.44, r * 1.44, r * 0.18);
        break;
    }
}

void drawSymbol(cairo_t* cr, Symbol s, double cx, double cy, double r, Rgb edge)
{
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Soft shadow so the symbol sits in the bubble rather than on it.
    symbolPath(cr, s, cx + r * 0.06, cy + r * 0.1, r);
    cairo_set_source_rgba(cr, edge.r, edge.g, edge.b, 0.45);
    cairo_fill(cr);
    symbolPath(cr, s, cx, cy, r);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.93);
    // The path is kept here because the edge is stroked along the same outline; the shadow's plain
    // fill above cleared its path.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, edge.r, edge.g, edge.b, 0.8);
    // The edge is 12% of the radius but at least one pixel, which takes over below a radius of
    // about 8.3.
    cairo_set_line_width(cr, std::max(1.0, r * 0.12));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void colourBubble(cairo_t* cr, int index, double cx, double cy, double r, bool symbol)
{
    const BubbleColour& c = bubbleColour(index);
    glossySphere(cr, cx, cy, r, c.colour);
    if (symbol)
        drawSymbol(cr, c.symbol, cx, cy + r * 0.05, r * 0.47, darker(c.colour, 0.55));
}

} // namespace contentgen
