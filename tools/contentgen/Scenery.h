#pragma once
// Scenery motifs shared by the level backgrounds and the map sections: hills,
// trees, houses, rocks, water, clouds and the like, each drawn into a box.
#include "tools/contentgen/Paint.h"

#include <string>

namespace contentgen {

// A section's look: sky, ground and accent colours.
struct Theme {
    Rgb skyTop, skyBottom, groundTop, groundBottom, accent, foliage, water;
    bool night = false;
    bool underwater = false;
};
const Theme& sectionTheme(int section); // 1..7

enum class Motif { Tree, Pine, Palm, House, Rock, Grass, Mushroom, Cloud, Flower, Fish, Starfish, Shell,
                   Coral, Bubbles, Sign, Lantern, Fireflies, Mountain, Smoke, Candy, Water, Bush };

void drawMotif(cairo_t* cr, Motif m, double w, double h, const Theme& t, unsigned seed);

// Soft rolling hills across the box, from y to the bottom.
void hills(cairo_t* cr, double w, double y, double h, Rgb top, Rgb bottom, unsigned seed, double amp);
// A small deterministic random sequence (no global state).
struct Lcg {
    unsigned s;
    explicit Lcg(unsigned seed) : s(seed * 2654435761u + 12345u) {}
    double next() { s = s * 1664525u + 1013904223u; return (s >> 8) / 16777216.0; }
};

} // namespace contentgen

namespace contentgen {
// Where the i-th level button (0..39) of a map section sits in the section's
// 800 × 3840 layout (y upwards). The section's background draws its road
// through the same points.
void levelPathPoint(int section, int i, double& x, double& y);
constexpr double kMapWidth = 800;
constexpr double kMapHeight = 3840;
}
