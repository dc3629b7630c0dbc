#pragma once

#include "engine/scene/Layer.h"

/// The level-won dialog; made hidden when the level starts, filled and shown
/// at the win.
class WinLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(WinLayer)
    static WinLayer* createWithLevel(int level);
    bool initWithLevel(int level);
    /// Stores the result of the won level.
    void reset() {}
    /// Starts the presentation.
    void showAction() {}

    int level = 0;
    int finalScore = 0;
    int stars = 0;
    int gameType = 0;
    bool resultStored = false;
    // Statistics of the level, raised by the board while it is played.
    int birdsSaved = 0;
    int droppedCount = 0;
    int colourOneBurst = 0;
};
