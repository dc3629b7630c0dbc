/*
 * Answers two questions about one cell of a stretch of rows: whether the outline holds it, and
 * which colour number it gets. Both answers come from the arguments alone, with no shared state,
 * so cells can be asked about in any order. A value outside the enums falls through its switch to
 * a default: held, colour 0 or the name "?".
 */
#include "tools/levelgen/LayoutShapes.h"

#include <cmath>
#include <cstdlib>

bool shapeHas(Shape shape, int t, int h, int dx)
{
    // A stretch of one row would divide by zero here, so it counts as all top.
    const double f = h > 1 ? static_cast<double>(t) / (h - 1) : 0.0; // 0 at top, 1 at bottom
    switch (shape) {
    case Shape::Full:
        return true;
    case Shape::Taper:
        return dx <= 11 - static_cast<int>(std::lround(f * 8.0));
    case Shape::Pyramid:
        return dx <= 3 + static_cast<int>(std::lround(f * 8.0));
    case Shape::Hourglass:
        return dx <= 3 + static_cast<int>(std::lround(std::abs(f - 0.5) * 16.0));
    case Shape::Diamond:
        // The tips are only dx 0 and 1 wide (0.5 * 20 = 10, 11 - 10 = 1), while the middle reaches
        // dx 11.
        return t < 2 || dx <= 11 - static_cast<int>(std::lround(std::abs(f - 0.5) * 20.0));
    case Shape::Pillars:
        // Shafts two cells wide let shots climb to the ceiling band.
        return t < 2 || dx % 8 < 4;
    case Shape::Arch:
        return t < 2 || dx >= 7 || (dx <= 3 && f <= 0.55);
    case Shape::Wave: {
        // cos(dx * 30 degrees) written out, so no maths library can move a
        // boundary between machines.
        static const double swing[12] = {1.0, 0.8660254, 0.5, 0.0, -0.5, -0.8660254,
                                         -1.0, -0.8660254, -0.5, 0.0, 0.5, 0.8660254};
        const double depth = 0.55 + 0.45 * swing[dx % 12];
        return t < 2 || f <= depth || dx <= 1;
    }
    case Shape::Lattice:
        return !(t % 4 == 2 && dx % 6 >= 2 && dx % 6 <= 3) && !(t % 4 == 0 && t > 0 && dx % 6 >= 5);
    }
    return true;
}

int paintIndex(Paint paint, int row, int t, int h, int dx, int variant)
{
    const int band = 1 + variant % 2;
    switch (paint) {
    case Paint::Bands:
        return row / band;
    case Paint::Stripes:
        return dx / 4 + (row / (2 + variant % 3)) * 2;
    case Paint::Chevron:
        return (row + dx / 2) / (band + 1);
    case Paint::Blocks: {
        const int tileRow = row / 2;
        const int tileCol = dx / (3 + variant % 2);
        // The product widens the step between patches on lower tile rows, so they don't just
        // repeat the row above shifted: row 5, dx 7, variant 1 gives 14 + 3 + 2 + 1 = 20.
        return (tileRow * 7 + tileCol * 3 + tileRow * tileCol + variant) % 97;
    }
    case Paint::Rings: {
        const int middle = h / 2;
        return (std::abs(t - middle) + dx / 2) / band;
    }
    }
    return 0;
}

const char* shapeName(Shape shape)
{
    switch (shape) {
    case Shape::Full: return "full";
    case Shape::Taper: return "taper";
    case Shape::Pyramid: return "pyramid";
    case Shape::Hourglass: return "hourglass";
    case Shape::Diamond: return "diamond";
    case Shape::Pillars: return "pillars";
    case Shape::Arch: return "arch";
    case Shape::Wave: return "wave";
    case Shape::Lattice: return "lattice";
    }
    return "?";
}
