#pragma once

#include <vector>

#include "board/GridGeometry.h"
#include "engine/base/Types.h"

class BubbleClear;

namespace bot {

/// One aim the bot may take: where the finger touches and where the board's
/// own aiming computation says the shot lands.
struct AimCandidate {
    double degrees = 0;  // from vertical, positive to the right
    engine::Vec2 touch;
    GridSlot landing;
    int bounces = 0;  // wall bounces before the shot meets the board
};

/// An aim per landing slot: the middle one of the run of aims that reach
/// it, so the chosen aim sits well inside its slot's window.
struct LandingChoice {
    GridSlot landing;
    AimCandidate aim;
    int aimsReaching = 0;
};

/// Samples the aiming cone in fine steps and finds where each aim lands with
/// the board's own path and landing search (what BubbleClear::getMarkPoint
/// runs on a release), reading the grid once per sampling. The touch is kept
/// on the screen and above the launcher, where the board takes it.
class AimSampler {
public:
    /// The cone is 67.5 degrees either side of vertical; a hair inside it so
    /// that float rounding of the touch never falls outside.
    static constexpr double kConeDegrees = 67.4;

    explicit AimSampler(double stepDegrees = 0.15) : step_(stepDegrees) {}

    /// The touch point of an aim from the ball.
    static engine::Vec2 touchFor(const GridGeometry& g, engine::Vec2 ball, double degrees);

    /// Every sampled aim, left to right.
    std::vector<AimCandidate> sample(BubbleClear& board) const;
    /// One aim at this angle; false when the board would not take it.
    static bool aimAt(BubbleClear& board, double degrees, AimCandidate& out);
    /// The sampled aims grouped by landing slot, in order of first reach.
    std::vector<LandingChoice> landings(BubbleClear& board) const;

private:
    double step_;
};

}  // namespace bot
