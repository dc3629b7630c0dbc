#pragma once

#include "tools/levelgen/LevelTypes.h"

#include <string>

// A text picture of one level for a designer's terminal: odd rows indented
// by half a cell, overlays drawn over their cells, a legend of the overlays.
std::string previewLevel(const LevelData& level);
