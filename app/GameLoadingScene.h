#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
class Texture2D;
class Timeline;
}  // namespace engine

/// The level loading scene: behind the closed curtain (levels 1..40) or the
/// closed door (from 41), loads the level's five sprite sheets, nine
/// skeletons and 27 armatures, then replaces itself by the level.
class GameLoadingScene : public engine::Layer {
public:
    ENGINE_NODE_TYPE(GameLoadingScene)
    static engine::Scene* createSceneWithLevel(int level);
    static GameLoadingScene* createWithLevel(int level);
    bool initWithLevel(int level);
    void onEnter() override;
    int getLevel() const { return level_; }

    /// 5 sheets + 9 skeletons + 27 armatures.
    static constexpr int kStepCount = 41;
    static constexpr float kImageInterval = 0.1f;
    int getLoadedCount() const { return loadedCount; }
    /// The curtain's layout and timeline (nullptr when missing).
    engine::Node* getCurtain() const { return curtain_; }
    engine::Timeline* getCurtainTimeline() const { return curtainTimeline_; }

private:
    void requestNextImage();
    void onImageLoaded(int index, engine::Texture2D* texture);
    void loadAnimations();
    void onStepDone();

    int level_ = 1;
    int imageIndex = 0;
    int loadedCount = 0;
    bool started_ = false;
    bool leaving_ = false;
    engine::Node* curtain_ = nullptr;
    engine::Timeline* curtainTimeline_ = nullptr;
};
