// Full-screen pictures: one level background per map section, the win sky
// and clouds, the dialog dimmer, the shop's frame and the water textures.
#include "tools/contentgen/Art.h"
#include "tools/contentgen/Paint.h"
#include "tools/contentgen/Scenery.h"
#include "tools/contentgen/UiKit.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace contentgen {

void levelPathPoint(int section, int i, double& x, double& y)
{
    // A winding road from the bottom to the top, a different swing per section.
    // The swing stays within 170 of the middle: the map's tilted camera shows
    // the near end of the road magnified, and on tall phones a wider swing
    // puts the nearest level buttons past the screen's edge.
    double t = i / 39.0;
    y = 260 + t * 3300;
    double phase = section * 1.3;
    x = 400 + 170 * std::sin(t * (7.5 + section * 0.35) + phase) * (0.85 + 0.15 * std::cos(t * 3 + section));
}

namespace {

void stars(cairo_t* cr, double w, double h, unsigned seed, int n)
{
    Lcg r(seed);
    for (int i = 0; i < n; ++i) {
        double x = r.next() * w, y = r.next() * h, s = 0.6 + r.next() * 1.6;
        cairo_arc(cr, x, y, s, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 0.9, 0.5 + 0.5 * r.next());
        cairo_fill(cr);
    }
}

void skyClouds(cairo_t* cr, double w, double y0, double y1, unsigned seed, int n, double alpha)
{
    Lcg r(seed);
    for (int i = 0; i < n; ++i) {
        double cx = r.next() * w, cy = y0 + r.next() * (y1 - y0), s = 30 + r.next() * 50;
        for (int k = 0; k < 4; ++k) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + (k - 1.5) * s * 0.6, cy - (k % 2) * s * 0.3, s * (0.5 + 0.15 * (k % 2)), 0, 2 * M_PI);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, alpha);
        cairo_fill(cr);
    }
}

// The level background covers two screens: the upper one is sky that slides
// past at the start, the lower one stays behind the board, calm in the middle
// so the bubbles read, with scenery at the bottom and the sides.
void levelBackground(cairo_t* cr, double w, double h, int section)
{
    const Theme& t = sectionTheme(section);
    double half = h / 2;
    linearFill(cr, 0, 0, 0, h, t.skyTop, t.skyBottom);
    cairo_paint(cr);
    if (t.night)
        stars(cr, w, h * 0.8, 50 + section, 160);
    if (t.underwater) {
        for (int i = 0; i < 6; ++i) {
            cairo_move_to(cr, w * (0.1 + 0.17 * i), 0);
            cairo_line_to(cr, w * (0.18 + 0.17 * i), 0);
            cairo_line_to(cr, w * (0.05 + 0.2 * i), h);
            cairo_line_to(cr, w * (-0.05 + 0.2 * i), h);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.05);
            cairo_fill(cr);
        }
    } else {
        skyClouds(cr, w, 20, half * 0.9, 10 + section, 7, t.night ? 0.15 : 0.85);
    }
    // The play screen: a soft veil keeps the middle calm.
    linearFill(cr, 0, half, 0, h, rgb(0xFFFFFF, 0.0), rgb(0xFFFFFF, 0.18));
    cairo_rectangle(cr, 0, half, w, half);
    cairo_fill(cr);
    hills(cr, w, h - half * 0.38, half * 0.38, lighter(t.groundTop, 0.25), lighter(t.groundBottom, 0.2), 3 + section, 40);
    hills(cr, w, h - half * 0.26, half * 0.26, t.groundTop, t.groundBottom, 7 + section, 30);
    Motif side[7] = {Motif::Tree, Motif::Palm, Motif::Pine, Motif::Coral, Motif::Candy, Motif::Pine, Motif::Mountain};
    for (int k = 0; k < 2; ++k) {
        cairo_save(cr);
        double bw = w * 0.3, bh = half * 0.4;
        cairo_translate(cr, k == 0 ? -bw * 0.25 : w - bw * 0.75, h - bh - half * 0.1);
        drawMotif(cr, side[section - 1], bw, bh, t, 100 + section * 3 + k);
        cairo_restore(cr);
    }
    for (int k = 0; k < 5; ++k) {
        cairo_save(cr);
        cairo_translate(cr, w * (0.05 + 0.2 * k), h - half * 0.12);
        drawMotif(cr, t.underwater ? Motif::Shell : Motif::Grass, w * 0.1, half * 0.08, t, 200 + k);
        cairo_restore(cr);
    }
    if (t.night) {
        cairo_save(cr);
        cairo_translate(cr, 0, half);
        drawMotif(cr, Motif::Fireflies, w, half * 0.8, t, 77);
        cairo_restore(cr);
    }
    if (t.underwater) {
        // Small rising bubbles along the edges only: round shapes in the
        // middle would be mistaken for the game's own bubbles.
        for (int k = 0; k < 4; ++k) {
            cairo_save(cr);
            cairo_translate(cr, k % 2 ? w - 40 : 0, half * (0.15 + 0.4 * (k / 2)));
            drawMotif(cr, Motif::Bubbles, 40, half * 0.35, t, 5 + k);
            cairo_restore(cr);
        }
    }
}

} // namespace

void addBackgroundArt(Art& a)
{
    for (int s = 1; s <= 7; ++s)
        a.add("BG/BG" + std::to_string(s) + ".png", 400, 1280,
              [s](cairo_t* cr, double w, double h) { levelBackground(cr, w, h, s); });
    a.add("BG/WinSky.png", 400, 1280, [](cairo_t* cr, double w, double h) {
        linearFill(cr, 0, 0, 0, h, rgb(0x2A6AD8), rgb(0xBFE8FF));
        cairo_paint(cr);
        skyClouds(cr, w, 40, h, 99, 14, 0.9);
        for (int i = 0; i < 5; ++i) {
            cairo_save(cr);
            cairo_translate(cr, w * (0.1 + 0.2 * i), h * (0.15 + 0.13 * (i % 3)));
            iconStar(cr, 0, 0, 10 + i * 2, true);
            cairo_restore(cr);
        }
    });
    a.add("BG/winBgcloud.png", 800, 300, [](cairo_t* cr, double w, double h) {
        Lcg r(4);
        for (int i = 0; i < 18; ++i) {
            double cx = i * w / 17, cy = h * (0.35 + 0.2 * r.next()), s = 60 + 50 * r.next();
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx, cy, s, 0, 2 * M_PI);
        }
        cairo_rectangle(cr, 0, h * 0.45, w, h * 0.55);
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        cairo_fill(cr);
    });
    a.add("BG/commonBg.png", 16, 16, [](cairo_t* cr, double, double) {
        // The dimmer behind every dialog.
        cairo_set_source_rgba(cr, 0.02, 0.02, 0.1, 0.62);
        cairo_paint(cr);
    });
    a.add("CSBs/ShopRecouse/ShopBg.png", 400, 640, [](cairo_t* cr, double w, double h) {
        linearFill(cr, 0, 0, 0, h, rgb(0xFFE6B8), rgb(0xF2B86A));
        cairo_paint(cr);
        for (int i = 0; i < 10; ++i) {
            cairo_rectangle(cr, 0, i * h / 10, w, 2);
            cairo_set_source_rgba(cr, 0.5, 0.3, 0.1, 0.12);
            cairo_fill(cr);
        }
    });
    a.alias("ShopBg.png", "CSBs/ShopRecouse/ShopBg.png");
    a.add("CSBs/ShopRecouse/ShopTop.png", 800, 220, [](cairo_t* cr, double w, double h) {
        // A striped awning over the shop.
        for (int i = 0; i < 10; ++i) {
            cairo_move_to(cr, i * w / 10, 0);
            cairo_line_to(cr, (i + 1) * w / 10, 0);
            cairo_line_to(cr, (i + 1) * w / 10, h * 0.75);
            cairo_curve_to(cr, (i + 0.75) * w / 10, h, (i + 0.25) * w / 10, h, i * w / 10, h * 0.75);
            cairo_close_path(cr);
            setColour(cr, i % 2 ? rgb(0xFFFFFF) : rgb(0xE8453A));
            cairo_fill_preserve(cr);
            setColour(cr, rgb(0x8A1A10));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        text(cr, "SHOP", w / 2, h * 0.38, 70, rgb(0xFFE27A), rgb(0x6A1A05), 5, Face::Bold, rgb(0xFF9A1F));
    });
    a.add("CSBs/ShopRecouse/mu.png", 80, 640, [](cairo_t* cr, double w, double h) {
        cairo_rectangle(cr, w * 0.2, 0, w * 0.6, h);
        linearFill(cr, w * 0.2, 0, w * 0.8, 0, rgb(0xC88A4A), rgb(0x7A4A1A));
        cairo_fill(cr);
        for (int i = 0; i < 8; ++i) {
            cairo_rectangle(cr, w * 0.2, i * h / 8, w * 0.6, 3);
            cairo_set_source_rgba(cr, 0.3, 0.15, 0.05, 0.4);
            cairo_fill(cr);
        }
    });
    // Normal maps of the map's water: smooth noise in red and green.
    for (const auto& [name, freq] : {std::pair<const char*, double>{"water_normal3.png", 3}, {"WaterEffect4.png", 5}}) {
        double f = freq;
        a.add(name, 128, 128, [f](cairo_t* cr, double w, double h) {
            // Filled pixel by pixel on a surface of its own, then painted, so
            // it lands in the right place inside a sprite sheet as well.
            int iw = static_cast<int>(w), ih = static_cast<int>(h);
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
            unsigned char* d = cairo_image_surface_get_data(s);
            int stride = cairo_image_surface_get_stride(s);
            for (int y = 0; y < ih; ++y)
                for (int x = 0; x < iw; ++x) {
                    double u = x / w * 2 * M_PI, v = y / h * 2 * M_PI;
                    double r = 0.5 + 0.25 * std::sin(u * f + std::cos(v * 2)) + 0.2 * std::sin(v * (f + 1));
                    double g = 0.5 + 0.25 * std::cos(v * f + std::sin(u * 2)) + 0.2 * std::cos(u * (f - 1));
                    unsigned char* p = d + y * stride + x * 4;
                    p[0] = 255;
                    p[1] = static_cast<unsigned char>(std::clamp(g, 0.0, 1.0) * 255);
                    p[2] = static_cast<unsigned char>(std::clamp(r, 0.0, 1.0) * 255);
                    p[3] = 255;
                }
            cairo_surface_mark_dirty(s);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_paint(cr);
            cairo_surface_destroy(s);
        });
    }
    a.add("seaLand.png", 400, 160, [](cairo_t* cr, double w, double h) {
        hills(cr, w, 0, h, rgb(0xF8E0A0), rgb(0xC8A060), 9, 50);
        for (int i = 0; i < 4; ++i) {
            cairo_save(cr);
            cairo_translate(cr, w * (0.1 + 0.22 * i), h * 0.55);
            drawMotif(cr, i % 2 ? Motif::Shell : Motif::Starfish, 40, 34, sectionTheme(4), 30 + i);
            cairo_restore(cr);
        }
    });
}

} // namespace contentgen
