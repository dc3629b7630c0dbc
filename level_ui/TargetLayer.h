#pragma once

#include "level_ui/BaseLayer.h"

/// The goal banner the board shows for a few seconds when a level begins:
/// the bird banner, or the water banner for game type 2. It fades in, plays
/// its timeline, fades out after 2.5 s and removes itself; while it is up
/// its dialog base swallows every touch.
class TargetLayer : public BaseLayer {
public:
    ENGINE_NODE_TYPE(TargetLayer)
    static TargetLayer* createWithType(int gameType);
    ~TargetLayer() override;
    using BaseLayer::init;
    virtual bool init(int type);
    void initUi();

    /// The layout the banner shows for a game type.
    static const char* layoutFor(int gameType);

    int gameType = 0;
    engine::Node* layout = nullptr;

    static constexpr float kFadeIn = 0.3f;
    static constexpr float kShown = 2.5f;
    static constexpr float kFadeOut = 0.7f;
};
