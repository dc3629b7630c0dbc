// The map sections' pictures: a tall background with the road of its 40
// levels, and the decorations its layout scatters beside the road.
#include "tools/contentgen/Art.h"
#include "tools/contentgen/MapSections.h"
#include "tools/contentgen/Paint.h"
#include "tools/contentgen/UiKit.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace contentgen {

namespace {

// Turns one table row of bare file names into a MapSection. The folder goes in front of the
// background, water and decoration names, while layout and bgChild pass through unchanged.
MapSection section(int n, const std::string& dir, const std::string& layout, const std::string& bg,
                   const std::string& bgChild, const std::string& water,
                   const std::vector<std::pair<std::string, Motif>>& decorations)
{
    // The values follow the field order of MapSection, so reordering that struct means reordering
    // this line. An empty water name stays empty instead of becoming just the folder, because
    // addMapArt tests it with empty() to see whether there is a water picture.
    MapSection s{n, layout, dir + bg, bgChild, water.empty() ? "" : dir + water, {}};
    for (const auto& [name, motif] : decorations) {
        // Size for motifs without a case of their own, such as Rock, Sign or Candy. The size
        // depends on the motif alone, so changing a row's motif can also change its picture's
        // dimensions.
        int w = 150, h = 150;
        switch (motif) {
        case Motif::Tree: case Motif::Pine: case Motif::Palm: w = 170; h = 220; break;
        case Motif::House: w = 170; h = 170; break;
        case Motif::Cloud: case Motif::Smoke: w = 260; h = 130; break;
        case Motif::Grass: case Motif::Flower: w = 140; h = 80; break;
        case Motif::Mountain: w = 300; h = 220; break;
        case Motif::Water: w = 260; h = 140; break;
        case Motif::Fireflies: w = 220; h = 200; break;
        default: break;
        }
        // For section 2, "1.png" with Motif::Palm becomes "CSBs/Map2Recouse/1.png" at 170 by 220.
        s.decorations.push_back({dir + name, motif, w, h});
    }
    return s;
}

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// returned reference.
const std::vector<MapSection>& mapSections()
{
    using M = Motif;
    // The first number of a row picks the theme and the road's course as well as naming the
    // section. Rows 4 and 7 pass an empty water name and so get no water picture. A file name may
    // recur between sections because their folders differ, but within one row it has to be unique,
    // as each name becomes a path to be made.
    static const std::vector<MapSection> sections = {
        section(1, "CSBs/LevelsScene/", "CSBs/LevelsScene.csb", "1-2.png", "BG", "water.png",
                {{"grass.png", M::Grass}, {"grass1.png", M::Flower}, {"house1.png", M::House}, {"house2.png", M::House},
                 {"house3.png", M::House}, {"mogu.png", M::Mushroom}, {"smoke.png", M::Cloud}, {"stone2.png", M::Rock},
                 {"stone3.png", M::Rock}, {"stone5.png", M::Rock}, {"stone6.png", M::Rock}, {"tree1.png", M::Tree},
                 {"tree2.png", M::Tree}, {"tree3.png", M::Pine}, {"tree4.png", M::Tree}, {"tree5.png", M::Pine}}),
        section(2, "CSBs/Map2Recouse/", "CSBs/Map2.csb", "map2.png", "map2_1", "2-3-shui.png",
                {{"1.png", M::Palm}, {"2-3.png", M::Rock}, {"3.png", M::Shell}, {"4.png", M::Starfish}, {"5.png", M::Palm},
                 {"6.png", M::Rock}, {"7.png", M::Shell}, {"10.png", M::Bush}, {"11.png", M::Palm}, {"12.png", M::Starfish},
                 {"13.png", M::Sign}, {"14.png", M::Flower}, {"15.png", M::House}, {"16.png", M::Grass},
                 {"Cloud.png", M::Cloud}, {"lan.png", M::Water}, {"map2-0.png", M::Water}}),
        section(3, "CSBs/Map3Recouse/", "CSBs/Map3.csb", "Map3.png", "map2_1", "3-4.png",
                {{"1(1).png", M::Pine}, {"1.png", M::Tree}, {"2.png", M::Pine}, {"3.png", M::Mushroom}, {"3-1.png", M::Bush},
                 {"4.png", M::Tree}, {"5.png", M::Rock}, {"6.png", M::Flower}, {"7.png", M::Pine}, {"8.png", M::House},
                 {"9.png", M::Mushroom}, {"10.png", M::Tree}, {"11.png", M::Grass}, {"12.png", M::Pine}, {"13.png", M::Rock},
                 {"14.png", M::Bush}, {"18.png", M::Sign}, {"map3-1.png", M::Cloud}, {"map3-2.png", M::Cloud},
                 {"tree3.png", M::Tree}}),
        section(4, "CSBs/Map4Recouse/", "CSBs/Map4.csb", "map4.png", "map2_1", "",
                {{"1.png", M::Coral}, {"2.png", M::Fish}, {"3.png", M::Shell}, {"4-5.png", M::Rock}, {"4.png", M::Coral},
                 {"5.png", M::Fish}, {"6.png", M::Starfish}, {"7.png", M::Coral}, {"8.png", M::Bubbles}, {"9.png", M::Fish},
                 {"10.png", M::Shell}, {"11.png", M::Rock}, {"13.png", M::Coral}, {"air.png", M::Bubbles},
                 {"board.png", M::Sign}, {"fans.png", M::Coral}, {"fish.png", M::Fish}, {"seaStar.png", M::Starfish},
                 {"seaStar2.png", M::Starfish}}),
        section(5, "CSBs/Map5Recouse/", "CSBs/Map5.csb", "map5.png", "map2_1", "map5-2.png",
                {{"1.png", M::Candy}, {"2.png", M::Mushroom}, {"3.png", M::Tree}, {"4.png", M::Flower}, {"5.png", M::Candy},
                 {"6.png", M::Bush}, {"7.png", M::House}, {"8.png", M::Candy}, {"9.png", M::Rock}, {"10.png", M::Mushroom},
                 {"11.png", M::Candy}, {"12.png", M::Flower}, {"13.png", M::Tree}, {"14.png", M::Candy}, {"15.png", M::Bush},
                 {"16.png", M::Sign}, {"17.png", M::Candy}, {"18.png", M::House}, {"19.png", M::Mushroom},
                 {"20.png", M::Cloud}, {"map5-1.png", M::Cloud}}),
        section(6, "CSBs/Map6Recouse/", "CSBs/Map6.csb", "di.png", "map2_1", "shui1.png",
                {{"1.png", M::Lantern}, {"2.png", M::Pine}, {"3.png", M::House}, {"4.png", M::Lantern}, {"5.png", M::Tree},
                 {"6.png", M::Mushroom}, {"7.png", M::Rock}, {"shui1-1.png", M::Water}, {"shui2.png", M::Water},
                 {"shui2-2.png", M::Water}, {"yinhuo.png", M::Fireflies}}),
        section(7, "CSBs/Map7Recouse/", "CSBs/Map7.csb", "7di.png", "map2_1", "",
                {{"1.png", M::Rock}, {"2.png", M::Pine}, {"3.png", M::Rock}, {"4.png", M::Mountain}, {"5.png", M::Pine},
                 {"6.png", M::Rock}, {"7.png", M::House}, {"8.png", M::Pine}, {"9.png", M::Rock}, {"10.png", M::Smoke},
                 {"11.png", M::Pine}, {"12.png", M::Rock}, {"13.png", M::Bush}, {"14.png", M::Tree}, {"15.png", M::Sign},
                 {"cao.png", M::Grass}, {"shan.png", M::Mountain}, {"yan.png", M::Smoke}}),
    };
    return sections;
}

namespace {

// The section background is drawn at half the layout's size and shown at
// scale 2: its gradients and shapes are soft, and the tree stays light.
void mapBackground(cairo_t* cr, double w, double h, int n)
{
    const Theme& t = sectionTheme(n);
    // The picture spans the layout's width on either side as well: the
    // layout's x = 0 is a quarter of the way across.
    double s = w / (2 * kMapWidth); // 0.5
    // With w at 800 and s at 0.5, layout x = 0 lands at (0 + 400) * 0.5 = 200, a quarter of 800.
    double x0 = kMapWidth / 2;
    linearFill(cr, 0, 0, 0, h, t.skyBottom, t.groundTop);
    cairo_paint(cr);
    // Bands of ground rising up the map, lighter towards the top.
    for (int band = 0; band < 6; ++band) {
        // Bands start at 12% of the height and step down by 16%, so at h = 1920 the first begins
        // near 230 and the last near 1766. Each is given the height left down to the bottom edge,
        // so the bands overlap and have to be drawn from top to bottom.
        double y = h * (0.12 + band * 0.16);
        // The weight of the lighter colour falls from 1 for band 0 to 1/6 for band 5. The value 20
        // + n * 7 + band differs for each band and section: section 1 uses 27 to 32 and section 2
        // uses 34 to 39.
        hills(cr, w, y, h - y, mix(t.groundTop, lighter(t.groundTop, 0.3), 1 - band / 6.0),
              mix(t.groundBottom, t.groundTop, 0.3), 20 + n * 7 + band, 60 * s * 2);
    }
    // Night themes get 200 faint dots over the whole picture. They come before the road so that it
    // covers those in its way.
    if (t.night) {
        Lcg r(n);
        for (int i = 0; i < 200; ++i) {
            cairo_arc(cr, r.next() * w, r.next() * h, 0.6 + r.next(), 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 0.8, 0.35 + 0.4 * r.next());
            cairo_fill(cr);
        }
    }
    // The road through the level buttons.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The same curve is stroked three times, from wide to narrow: shadow, road surface, dashed
    // centre line. Another order would hide the narrower strokes. The path is rebuilt in each pass
    // because cairo_stroke clears it.
    for (int pass = 0; pass < 3; ++pass) {
        cairo_new_path(cr);
        double px = 0, py = 0;
        // The loop runs one step past the 40 levels at both ends. Steps -1 and 40 borrow the x of
        // levels 0 and 39 through the clamp, then take the bottom or top of the map as y, so the
        // road leaves the picture vertically instead of stopping at a button.
        for (int i = -1; i <= 40; ++i) {
            double x, y;
            levelPathPoint(n, std::clamp(i, 0, 39), x, y);
            if (i < 0)
                y = 0;
            if (i > 39)
                y = kMapHeight;
            // Layout y grows upwards and cairo's y grows downwards, hence the subtraction from h.
            double X = (x + x0) * s, Y = h - y * s;
            // Both control points sit at the middle height, one in line with the previous point
            // and one with the new point. From (200, 1900) to (300, 1800) they are (200, 1850) and
            // (300, 1850). The curve is therefore vertical at every point, and neighbouring pieces
            // meet without a kink.
            if (i == -1)
                cairo_move_to(cr, X, Y);
            else
                cairo_curve_to(cr, px, (py + Y) / 2, X, (py + Y) / 2, X, Y);
            px = X;
            py = Y;
        }
        if (pass == 0) {
            // At s = 0.5 the shadow is 32 pixels wide and the road 27, which leaves a 2.5 pixel
            // dark edge on each side.
            cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
            cairo_set_line_width(cr, 64 * s);
        } else if (pass == 1) {
            setColour(cr, t.underwater ? rgb(0xF8E8C0) : rgb(0xF8E2B0));
            cairo_set_line_width(cr, 54 * s);
        } else {
            // At s = 0.5 this is 5 pixels on and 11 off. The round caps of the 3 pixel line add
            // 1.5 at each end, so dashes and gaps both look 8 pixels long.
            double dash[] = {10 * s, 22 * s};
            cairo_set_dash(cr, dash, 2, 0);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
            cairo_set_line_width(cr, 6 * s);
        }
        cairo_stroke(cr);
        // Dashes belong to the context's state and outlast the stroke, so they are switched off
        // for later drawing.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

} // namespace

// Registers a background, the decorations and, where named, a water picture for each section. The
// drawing lambdas capture by value, so they don't depend on the loop's variables.
void addMapArt(Art& a)
{
    for (const auto& sec : mapSections()) {
        int n = sec.number;
        a.add(sec.background, 800, 1920, [n](cairo_t* cr, double w, double h) { mapBackground(cr, w, h, n); });
        for (const auto& d : sec.decorations) {
            MapPicture pic = d;
            // The seed is mixed from the path's characters in wrapping unsigned arithmetic. A path
            // keeps its seed when rows are moved, and pictures sharing a motif and size, such as
            // stone2.png and stone3.png, still get different seeds. The cast to unsigned char
            // keeps the result the same whether or not plain char is signed.
            unsigned seed = 2166136261u;
            for (char ch : d.path)
                seed = (seed ^ static_cast<unsigned char>(ch)) * 16777619u;
            a.add(d.path, d.w, d.h, [pic, n, seed](cairo_t* cr, double w, double h) {
                drawMotif(cr, pic.motif, w, h, sectionTheme(n), seed);
            });
        }
        // The has() test keeps a water picture that is also listed as a decoration from being
        // added twice. Its size equals the one section() gives Motif::Water, and with the seed
        // fixed at 3 only the theme varies between sections.
        if (!sec.water.empty() && !a.has(sec.water))
            a.add(sec.water, 260, 140, [n](cairo_t* cr, double w, double h) {
                drawMotif(cr, Motif::Water, w, h, sectionTheme(n), 3);
            });
    }
}

} // namespace contentgen
