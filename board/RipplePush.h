#pragma once

#include "engine/base/Types.h"

/// How far the landing's ripple pushes a cell: away from the landed cell
/// (delta is the cell's position less the landed cell's), by (h - distance)
/// / 100 points, h being the screen's height; a cell farther than h is
/// pulled in instead.
///
/// The push has always been worked out through the direction's angle
/// (atan, then cos and sin); ripplePush gives exactly the same floats from
/// delta / distance, which is the same number without the three calls, and
/// takes the angle's way only for the rare component whose value lies too
/// close to a float's rounding boundary to be sure.
engine::Vec2 ripplePush(engine::Vec2 delta, double h);

/// The push through the angle, as it has always been computed.
engine::Vec2 ripplePushByAngle(engine::Vec2 delta, double h);
