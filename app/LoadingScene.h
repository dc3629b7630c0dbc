#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Scene;
}  // namespace engine

/// The first scene: warms the texture and armature caches and builds the
/// 80 level buttons the map reuses, counting the steps in percent, then
/// replaces itself by the title.
class LoadingScene : public engine::Layer {
public:
    ENGINE_NODE_TYPE(LoadingScene)
    static engine::Scene* createScene();
    static LoadingScene* create();
    bool init() override;
    void onEnter() override;

    /// 9 pictures, 2 armatures, 80 buttons.
    static constexpr int kImageCount = 9;
    static constexpr int kArmatureCount = 2;
    static constexpr int kButtonCount = 80;
    static constexpr int kStepCount = kImageCount + kArmatureCount + kButtonCount;
    static constexpr float kButtonInterval = 0.02f;
    static const char* const imageNames[kImageCount];
    static const char* const cocoAniNames[kArmatureCount];

    /// Makes level button `index` (0..79) of the map's reusable bank.
    static void makeLevelButton(int index);

    int getImagesLoaded() const { return imagesLoaded; }
    int getArmaturesLoaded() const { return armaturesLoaded; }
    int getButtonsMade() const { return buttonsMade; }
    /// The text of the progress label ("57%").
    std::string getProgressText() const;

private:
    void requestNextImage();
    void onImageLoaded();
    void loadNextArmature();
    void loadComplete();
    void onButtonMade();
    void showProgress();

    int imageIndex = 0;
    int imagesLoaded = 0;
    int armaturesLoaded = 0;
    int buttonsMade = 0;
    engine::Label* progressLabel = nullptr;  // a child
};
