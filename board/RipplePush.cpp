#include "board/RipplePush.h"

#include <cmath>

namespace {

/// Whether v rounds to the same float as every value within margin of it:
/// false near a rounding boundary, for 0, and for what is not finite.
bool roundsSafely(double v, double margin) {
    if (!std::isfinite(v)) return false;
    const float f = static_cast<float>(v);
    if (f == 0.f || !std::isfinite(f)) return false;
    // The boundaries are halfway to the neighbouring floats; a double holds
    // each halfway point exactly.
    const double below = (static_cast<double>(f) + std::nextafter(f, -INFINITY)) / 2.0;
    const double above = (static_cast<double>(f) + std::nextafter(f, INFINITY)) / 2.0;
    return v - below > margin && above - v > margin;
}

}  // namespace

engine::Vec2 ripplePushByAngle(engine::Vec2 delta, double h) {
    double dx = delta.x, dy = delta.y;
    double g = std::sqrt(dx * dx + dy * dy);
    double angle;
    if (dx == 0) angle = dy > 0 ? M_PI / 2 : 3 * M_PI / 2;
    else angle = std::atan(dy / dx) + (dx < 0 ? M_PI : 0);
    double s = (h - g) / 100.0;
    return {static_cast<float>(std::cos(angle) * s), static_cast<float>(std::sin(angle) * s)};
}

engine::Vec2 ripplePush(engine::Vec2 delta, double h) {
    double dx = delta.x, dy = delta.y;
    double g = std::sqrt(dx * dx + dy * dy);
    double s = (h - g) / 100.0;
    double x = dx / g * s, y = dy / g * s;
    // cos and sin of the angle differ from dx / g and dy / g by a few units
    // in the last place of a double (some 1e-15 at most); a margin a
    // thousand times that keeps the float the same. Within it (about one
    // value in ten thousand, and every exact zero: cos of a right angle is
    // not quite 0) the angle decides.
    const double margin = 1e-12 * (std::fabs(s) + 1.0);
    if (roundsSafely(x, margin) && roundsSafely(y, margin)) return {static_cast<float>(x), static_cast<float>(y)};
    return ripplePushByAngle(delta, h);
}
