#pragma once

#include "tools/levelgen/LayoutGrid.h"

// Whether a single burst could win the level: a bird level where bursting
// one group of a colour frees every bird (each bird bursts with it or loses
// its hold on the ceiling), or a water level where one group holds six cells
// of the top row. Such boards are kept only for the first lessons.
bool fallsToOneBurst(const LayoutGrid& grid, int goalType);

// The most top-row cells any one colour group holds: on a water level, the
// drops one burst can bring. With centrePairAsOne the two middle cells of the
// top row, which a mirrored layout always paints alike, count once, so that a
// limit of one can be met.
int mostTopCellsInAGroup(const LayoutGrid& grid, bool centrePairAsOne = false);

// How many top-row cells the groups hold beyond maxTop each, summed.
int topCellsOverLimit(const LayoutGrid& grid, int maxTop, bool centrePairAsOne = false);

// Whether every bird sits inside the board: six neighbours, and its ring at
// least `cover` cells away from where a shot can reach.
bool birdsUnderCover(const LayoutGrid& grid, int cover);

// Whether more than one colour cell in ten has no neighbour of its colour (a
// bird counts as its colour); such a board is more luck than aim.
bool tooManyLoneCells(const LayoutGrid& grid);
