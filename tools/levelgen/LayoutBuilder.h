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
