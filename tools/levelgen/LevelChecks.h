#pragma once

#include "tools/levelgen/LayoutGrid.h"

// Whether a single burst could win the level: a bird level where bursting
// one group of a colour frees every bird (each bird bursts with it or loses
// its hold on the ceiling), or a water level where one group holds six cells
// of the top row. Such boards are kept only for the first lessons.
bool fallsToOneBurst(const LayoutGrid& grid, int goalType);
