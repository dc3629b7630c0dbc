#pragma once

namespace engine {
class Node;
}

/// The reward of a watched coin video, the same wherever it was offered
/// (the shop, the video offer, the task dialog): the analytics event, the
/// daily task, the day's video count and the coins. The coins are granted
/// whether or not the dialog is still up, since the reward dialog grants at
/// creation; it is shown on the dialog only while that is running.
namespace CoinVideo {

/// True when the reward dialog was added to the dialog.
bool rewardWatched(engine::Node& dialog, int coins, int rewardZ);

}  // namespace CoinVideo
