#include "board/RipplePush.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

/// The float next to f, away from 0 (up) or towards it (down); f is finite
/// and not 0. Floats of one sign are ordered as their bits are.
float nextFloat(float f, bool awayFromZero) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    bits = awayFromZero ? bits + 1 : bits - 1;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

/// Whether v rounds to the same float as every value within margin of it:
/// false near a rounding boundary, for 0, and for what is not finite.
bool roundsSafely(double v, double margin) {
    if (!std::isfinite(v)) return false;
    const float f = static_cast<float>(v);
    if (f == 0.f || !std::isfinite(f)) return false;
    // The boundaries are halfway to the neighbouring floats; a double holds
    // each halfway point exactly.
    const double outer = (static_cast<double>(f) + nextFloat(f, true)) / 2.0;
    const double inner = (static_cast<double>(f) + nextFloat(f, false)) / 2.0;
    return std::fabs(v - outer) > margin && std::fabs(v - inner) > margin;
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
    // (h - g) / 100 along the unit offset, with one division. cos and sin
    // of the angle, times (h - g) / 100, differ from this by a few units in
    // the last place of a double (some 1e-15 of the push at most); a margin
    // a thousand times that keeps the float the same. Within it (about one
    // value in ten thousand, and every exact zero: cos of a right angle is
    // not quite 0) the angle decides.
    const double k = (h - g) / (100.0 * g);
    const double x = dx * k, y = dy * k;
    const double margin = 1e-12 * (std::fabs(h - g) * 0.01 + 1.0);
    if (roundsSafely(x, margin) && roundsSafely(y, margin)) return {static_cast<float>(x), static_cast<float>(y)};
    return ripplePushByAngle(delta, h);
}
