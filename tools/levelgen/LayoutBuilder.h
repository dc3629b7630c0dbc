#pragma once

#include "tools/levelgen/LayoutGrid.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/LevelRandom.h"

#include <string>

// Builds the outline and colours of a level as stacked stretches of shapes
// (a ceiling block, then tiers hanging from shelves) in the given palette.
LayoutGrid buildLayout(const LevelPlan& plan, const std::string& palette, LevelRandom& rng);

// Gives every lone colour cell the colour most of its neighbours share, so
// each colour sits in a group one shot can burst. Cells that carry overlays
// or belong to a bird's ring keep their colour.
void joinLoneColours(LayoutGrid& grid);

// On a water level: recolours top-row cells (each with its mirror image), and
// then cells of the two rows below, until no colour group holds more than
// maxTop cells of the top row, so that the six drops take several bursts. At
// a limit of one the middle pair of the top row counts once. Cells with
// overlays or in a bird's ring stay.
void splitTopRowGroups(LayoutGrid& grid, const std::string& palette, int maxTop);
