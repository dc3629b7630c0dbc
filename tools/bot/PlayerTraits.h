#pragma once

#include <array>

namespace bot {

/// Everything that makes the player model play as a casual player does,
/// in one place. The README of tools/bot says where each number comes from;
/// change them there and here together.
struct PlayerTraits {
    /// The aims it tells apart: dragging a finger moves the aiming line in
    /// steps of about half a degree.
    double aimStepDegrees = 0.5;
    /// Spread (one standard deviation, degrees) of where a direct shot really
    /// goes against where the player meant it: the finger shifts as it lifts.
    double aimNoiseDegrees = 0.8;
    /// What each wall bounce adds to the spread: the far leg of a bank shot
    /// is judged on a line that is only partly drawn.
    double bounceNoiseDegrees = 0.6;
    /// Shots it plans: direct and one-bounce ones; two bounces only when
    /// nothing else reaches anywhere.
    int maxBounces = 1;
    /// How much less a shot looks worth to it per bounce, so that it takes a
    /// direct shot over a bank shot of about the same use.
    double bounceCost = 1.5;
    /// Chance per turn that it looks at the next bubble and weighs a swap.
    double lookAtNextChance = 0.3;
    /// It picks among its better shots: the best few, each worth at least
    /// this share of the best, with these chances by rank.
    double choiceShare = 0.6;
    std::array<double, 4> choiceWeights{0.5, 0.25, 0.15, 0.1};
};

}  // namespace bot
