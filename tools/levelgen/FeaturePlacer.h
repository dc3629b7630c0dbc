#pragma once

#include "tools/levelgen/LayoutGrid.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/LevelRandom.h"

#include <string>

// Puts the birds of a bird level into the layout, each inside a ring of its
// own colour, spread over the depth of the board. Returns how many it placed.
int placeBirds(LayoutGrid& grid, const LevelPlan& plan, const std::string& palette, LevelRandom& rng);

// How deep under other cells a bird's ring should lie on this level: none on
// the first lessons, then one to three cells, growing with the difficulty.
int birdCover(const LevelPlan& plan);

// Gives the cells touching a bird's ring from outside another colour, so
// that each ring with its bird is one group of its own and no single burst
// frees birds far apart.
void isolateBirdRings(LayoutGrid& grid, const std::string& palette);

// Puts one feature (a special kind or an overlay) into the layout, in mirrored
// pairs where it has a left and right form. Returns the number of cells that
// now carry it.
int placeFeature(LayoutGrid& grid, Feature feature, const LevelPlan& plan, const std::string& palette,
                 LevelRandom& rng);

// Whether the turntable's six ring slots all lie inside the layout and keep an
// odd row's last column empty.
bool turntableRingInside(const LayoutGrid& grid, int row, int col);
