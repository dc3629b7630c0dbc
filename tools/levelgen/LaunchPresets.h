#pragma once

#include "tools/levelgen/LayoutGrid.h"
#include "tools/levelgen/LevelPlan.h"

#include <string>

// The first launcher bubbles of a tutorial level ("xml/PopDead.xml"): the
// colours that burst next to the lowest pieces its page talks about (birds
// on the first three levels).
std::string presetFor(const LevelPlan& plan, const LayoutGrid& grid, const std::string& palette);
