#pragma once

#include <optional>

/// The progress rules several screens rely on; they define what the stored
/// level and coin keys mean.
namespace ProgressRules {

/// After a win of a level with the given stars: the first win of a level
/// above the highest won raises "CURR_LEVEL" to it (never to the last level,
/// 280); the level's stars are overwritten with this win's, even when fewer.
void applyWin(int level, int stars);
/// The two halves of applyWin, for a caller that does other work between
/// them: the first raises "CURR_LEVEL" on a first win and tells whether it
/// did; the second stores the level's stars.
bool recordFirstWin(int level);
void recordStars(int level, int stars);

/// At the title: a player who holds stars on level 200 but whose highest
/// level is at most 199 is moved up to 200.
void repairCurrentLevel();

/// At the title: the one-time tenfold coin rescale, marked by "Version" 1.
void rescaleCoinsOnce();

/// "CURR_LEVEL" + 1, or nothing once that is past the last level.
std::optional<int> nextLevel();

}  // namespace ProgressRules
