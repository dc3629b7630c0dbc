/*
 * Drawing helpers on top of cairo: colour arithmetic, shapes, gradients, finished panels and
 * spheres, and text. The path functions only append an outline and the fill functions only set the
 * source, so the caller still has to fill or stroke. panel, glossySphere and text paint completely
 * and restore the context's settings afterwards. Canvas owns a surface with its context and hands
 * the picture out as PNG bytes. Text goes through useFont, which takes its face from a cache kept
 * for each thread.
 */
#include "tools/contentgen/Paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace contentgen {

// Takes 0xRRGGBB and ignores higher bits, as alpha comes separately. 0xF8E8C0 gives 248, 232 and
// 192 over 255, about 0.97, 0.91 and 0.75.
Rgb rgb(unsigned hex, double alpha)
{
    return Rgb{((hex >> 16) & 255) / 255.0, ((hex >> 8) & 255) / 255.0, (hex & 255) / 255.0, alpha};
}

// t = 0 gives a and t = 1 gives b, alpha included. t isn't clamped, so values outside that range
// overshoot.
Rgb mix(Rgb a, Rgb b, double t)
{
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgb lighter(Rgb c, double t) { return mix(c, Rgb{1, 1, 1, c.a}, t); }
Rgb darker(Rgb c, double t) { return mix(c, Rgb{0, 0, 0, c.a}, t); }

void setColour(cairo_t* cr, Rgb c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The context is created from surface_, so the class has to declare surface_ before cr_: members
// are initialised in declaration order.
Canvas::Canvas(int w, int h)
    : w_(w), h_(h), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
      cr_(cairo_create(surface_))
{
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas()
{
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

std::string Canvas::png() const { return encodePng(surface_); }

// Cairo delivers the PNG in pieces, and closure is the string that gathers them.
static cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string encodePng(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    std::string bytes;
    cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
    return bytes;
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // A radius above half the shorter side would make the corners overlap. For 100 by 20 with r =
    // 30 it becomes 10, which gives fully round ends.
    r = std::min(r, std::min(w, h) / 2);
    // Starting a new sub-path prevents a line from the previous current point to the first arc.
    // The arcs run clockwise on screen from the top right, and cairo joins them with the straight
    // sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // With y growing downwards, -M_PI / 2 points up, so the first tip is at the top when turn
        // is 0. Five points give ten corners 36 degrees apart, alternating between the outer and
        // inner radius.
        double a = -M_PI / 2 + turn + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s)
{
    // s is half the width; the point sits at cy + s.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s);
    // Climbs the left side to the notch at cy - 0.45 * s. The next curve is its mirror image back
    // down to the point.
    cairo_curve_to(cr, cx - s * 1.5, cy - s * 0.05, cx - s * 0.75, cy - s * 1.25, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.75, cy - s * 1.25, cx + s * 1.5, cy - s * 0.05, cx, cy + s);
    cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double turn)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        // The first corner is at the top when turn is 0. Six sides give steps of 60 degrees.
        double a = -M_PI / 2 + turn + i * 2 * M_PI / sides;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void linearFill(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb from, Rgb to)
{
    // Only sets the source. Beyond the two end points cairo continues the end colours, so a larger
    // shape is still filled completely.
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, from.r, from.g, from.b, from.a);
    cairo_pattern_add_color_stop_rgba(p, 1, to.r, to.g, to.b, to.a);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so ours can be dropped at once.
    cairo_pattern_destroy(p);
}

void radialFill(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom,
           Rgb outline, double ow, bool shadow)
{
    cairo_save(cr);
    if (shadow) {
        // A few widening translucent layers make a soft shadow below.
        for (int i = 4; i >= 1; --i) {
            // Each layer is wider and reaches lower than the next, up to 9.6 below the panel for i
            // = 4. Where all four overlap, the alpha adds up to about 0.25, and it thins out
            // towards the edge.
            roundedRect(cr, x - i * 0.5, y + i * 1.6, w + i, h + i * 0.8, r + i);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.07);
            cairo_fill(cr);
        }
    }
    roundedRect(cr, x, y, w, h, r);
    linearFill(cr, 0, y, 0, y + h, top, bottom);
    // The path is kept for the outline. That stroke is centred on the edge, so it extends ow / 2
    // beyond the given rectangle.
    cairo_fill_preserve(cr);
    setColour(cr, outline);
    cairo_set_line_width(cr, ow);
    cairo_stroke(cr);
    // Light inner rim along the top.
    roundedRect(cr, x + ow, y + ow, w - 2 * ow, h - 2 * ow, std::max(1.0, r - ow));
    // The rim is inset by ow to follow the outline's inside, and its white fades to nothing at
    // half height, so the lower half stays unlit.
    linearFill(cr, 0, y, 0, y + h * 0.5, Rgb{1, 1, 1, 0.55}, Rgb{1, 1, 1, 0});
    cairo_set_line_width(cr, std::max(1.5, ow * 0.5));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void glossySphere(cairo_t* cr, double cx, double cy, double r, Rgb c, double outline)
{
    cairo_save(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    // The gradient starts from a small circle up and to the left of the centre, which places the
    // light there. The stops use alpha 1, so c's own alpha has no effect.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.05, cx, cy, r);
    Rgb hi = lighter(c, 0.45), mid = c, lo = darker(c, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0, hi.r, hi.g, hi.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.55, mid.r, mid.g, mid.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, lo.r, lo.g, lo.b, 1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    if (outline > 0) {
        Rgb o = darker(c, 0.6);
        cairo_set_source_rgba(cr, o.r, o.g, o.b, 0.9);
        cairo_set_line_width(cr, r * outline);
        cairo_stroke(cr);
    } else {
        // The fill kept the circle as the current path. Without clearing it, the next arc would be
        // joined to it and stroked along with it.
        cairo_new_path(cr);
    }
    // Reflected light at the bottom and the main highlight at the top left.
    cairo_arc(cr, cx, cy, r * 0.92, M_PI * 0.15, M_PI * 0.85);
    // The arc runs from 27 to 153 degrees, which is the lower side because y grows downwards.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    shine(cr, cx - r * 0.28, cy - r * 0.45, r * 0.42, r * 0.24, 0.85);
    cairo_arc(cr, cx + r * 0.42, cy + r * 0.38, r * 0.09, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Fills whatever path is current along with its own ellipse, so call it with an empty path.
void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring drops the rotation and scaling but keeps the path, as cairo doesn't save paths
    // with the state. The ellipse stays tilted while its gradient runs straight down the picture.
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx, cy - ry, cx, cy + ry);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, alpha * 0.1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

std::string fontFile(Face face)
{
    switch (face) {
    case Face::Regular:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case Face::Rounded:
        return "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf";
    case Face::Bold:
    default:
        return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    }
}

// FreeType faces are not shared between threads, so every worker keeps its
// own library and faces.
static cairo_font_face_t* cairoFace(Face face)
{
    // The library starts with the first font a thread asks for, and later requests for the same
    // face come from the map. Text can't be drawn without its font, so failures here end the
    // program.
    thread_local FT_Library library = nullptr;
    thread_local std::map<int, cairo_font_face_t*> faces;
    auto it = faces.find(static_cast<int>(face));
    if (it != faces.end())
        return it->second;
    if (!library && FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "contentgen: FreeType does not start\n");
        std::abort();
    }
    FT_Face ft = nullptr;
    if (FT_New_Face(library, fontFile(face).c_str(), 0, &ft) != 0) {
        std::fprintf(stderr, "contentgen: font %s is missing\n", fontFile(face).c_str());
        std::abort();
    }
    // The cairo face refers to ft without owning it, so ft has to stay open as long as the face is
    // in use.
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
    faces[static_cast<int>(face)] = cf;
    return cf;
}

void useFont(cairo_t* cr, Face face, double size)
{
    cairo_set_font_face(cr, cairoFace(face));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* fo = cairo_font_options_create();
    // Without hinting, glyph shapes and advances aren't rounded to whole pixels, so they scale
    // evenly with the size.
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, fo);
    cairo_font_options_destroy(fo);
}

// Measuring needs a context but draws nothing, so a 1 by 1 surface is enough. The result is the
// advance, which counts trailing spaces and is also what text uses for centring.
double textWidth(const std::string& s, double size, Face face)
{
    cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surf);
    useFont(cr, face, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_destroy(cr);
    cairo_surface_destroy(surf);
    return e.x_advance;
}

void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Rgb fill, Rgb outline,
          double ow, Face face, Rgb fillBottom)
{
    cairo_save(cr);
    useFont(cr, face, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    double x = cx - e.x_advance / 2;
    // Places the baseline so that the font's line height is centred on cy, then raises it
    // slightly. With ascent 46 and descent 12 that is cy + 17 - 1.8. Because it uses font metrics
    // rather than the letters' own, strings of one size share a baseline.
    double y = cy + (fe.ascent - fe.descent) / 2 - fe.descent * 0.15;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
    if (ow > 0) {
        setColour(cr, outline);
        // The stroke is twice ow because the fill, painted afterwards, covers its inner half and
        // leaves ow visible outside the letters.
        cairo_set_line_width(cr, ow * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    // A negative red value in fillBottom means no gradient, and the text is filled with one
    // colour.
    if (fillBottom.r >= 0)
        linearFill(cr, 0, y - fe.ascent * 0.8, 0, y, fill, fillBottom);
    else
        setColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace contentgen
