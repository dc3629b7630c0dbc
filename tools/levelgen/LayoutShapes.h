#pragma once

// Outlines of one stretch of rows and the ways to colour it. Both depend only
// on the row and the distance from the centre line, so every board is
// mirror-symmetric like a hand-made one.
enum class Shape {
    Full,      // a solid block
    Taper,     // wide at the top, narrowing downwards
    Pyramid,   // narrow at the top, widening downwards
    Hourglass, // wide, waisted, wide
    Diamond,   // a diamond hanging from the middle
    Pillars,   // a ceiling band with three pillars and two shafts between
    Arch,      // a ceiling band, side legs and a short middle tongue
    Wave,      // a band whose lower edge swings
    Lattice,   // a block with regular holes
};

enum class Paint {
    Bands,   // horizontal bands
    Stripes, // vertical stripes, alternating by tiers
    Chevron, // V-shaped bands
    Blocks,  // a patchwork of small mirrored patches
    Rings,   // concentric diamonds around the stretch's middle
};

// Whether local row t of a stretch of h rows holds a cell at centre distance
// dx (half cells, 0..11).
bool shapeHas(Shape shape, int t, int h, int dx);

// A palette index for a cell; the caller takes it modulo the palette size.
// variant varies band heights and patch sizes between levels.
int paintIndex(Paint paint, int row, int t, int h, int dx, int variant);

const char* shapeName(Shape shape);
