#pragma once

namespace benchcontent {

/// Loads what the game's loading screen loads (every picture and animation
/// of play, the level files), once per process: the benchmarks measure
/// frames with the real content in place, as a player's are. The content
/// roots must be set first (a bot::LocalStage sets them).
void loadShippedContent();

}  // namespace benchcontent
