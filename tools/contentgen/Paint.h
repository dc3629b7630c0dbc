#pragma once
// Drawing helpers on top of Cairo: a canvas that encodes to PNG, colours,
// rounded panels with gradients and shadows, glossy spheres, simple symbols
// and outlined text set with FreeType fonts.
#include <cairo.h>

#include <string>

namespace contentgen {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgb rgb(unsigned hex, double alpha = 1.0);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t); // towards white
Rgb darker(Rgb c, double t);  // towards black
void setColour(cairo_t* cr, Rgb c);

// An ARGB image surface with a drawing context.
class Canvas {
public:
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return w_; }
    int height() const { return h_; }
    std::string png() const;

private:
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

std::string encodePng(cairo_surface_t* surface);

enum class Face { Bold, Regular, Rounded };

// Paths.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5, double turn = 0);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void polygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double turn);

// Fills.
void linearFill(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb from, Rgb to);
void radialFill(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer);

// A rounded panel: soft drop shadow, vertical gradient, light rim, dark outline.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom,
           Rgb outline, double outlineWidth = 4, bool shadow = true);
// A glossy sphere of the given colour filling the circle (cx, cy, r).
void glossySphere(cairo_t* cr, double cx, double cy, double r, Rgb colour, double outline = 0.06);
// A soft elliptical highlight for glass-like parts.
void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha);

// Text, centred on (cx, cy) as a box; size in pixels. Returns the width.
double textWidth(const std::string& text, double size, Face face = Face::Bold);
void text(cairo_t* cr, const std::string& s, double cx, double cy, double size, Rgb fill,
          Rgb outline, double outlineWidth, Face face = Face::Bold, Rgb fillBottom = Rgb{-1, 0, 0, 0});
// Sets the font of cr; for callers that lay out glyphs themselves.
void useFont(cairo_t* cr, Face face, double size);

// Path of one font's file, for fonts copied into the tree.
std::string fontFile(Face face);

} // namespace contentgen
