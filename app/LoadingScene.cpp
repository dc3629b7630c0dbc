/*
 * Runs the start-up work as a chain of small steps, so the percent label can move between them.
 * onEnter starts the picture requests; the last picture to answer starts the armature timer, and
 * the last armature sets a one-shot timer for each level button. The final button replaces the
 * scene by the title. The three counters together drive both the label and the moves from stage to
 * stage.
 */
#include "app/LoadingScene.h"

#include <cstdio>
#include <string>

#include "app/MainScene.h"
#include "engine/anim/ArmatureCache.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr const char* kLogo = "QUORVANE.png";
constexpr const char* kFont = "fonts/loading.fnt";
constexpr float kLabelY = 380;
constexpr float kLabelScale = 0.6f;
constexpr const char* kImageStepKey = "LoadingScene.image";
constexpr const char* kArmatureStepKey = "LoadingScene.armature";
}  // namespace

// The array is sized by kImageCount, so a shorter list would still compile and leave null names at
// its end.
const char* const LoadingScene::imageNames[kImageCount] = {
    "CSBs/levelButtons/add.png",      "CSBs/levelButtons/Candy_Dialy.png",  "CSBs/levelButtons/Candy_Shop.png",
    "CSBs/levelButtons/coin.png",     "CSBs/levelButtons/heart.png",        "CSBs/levelButtons/popBg.png",
    "CSBs/levelButtons/show_spin_bg.png", "CSBs/levelButtons/star.png",     "CSBs/levelButtons/starNone.png",
};

// Names carry no extension; loadNextArmature adds ".ExportJson".
const char* const LoadingScene::cocoAniNames[kArmatureCount] = {
    "Animations/daojuzhanshi/jiangli",
    "Animations/yuansubiansheng/yuansubiansheng",
};

engine::Scene* LoadingScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (LoadingScene* layer = create()) scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create() {
    return engine::createWith(new LoadingScene(), [](LoadingScene& layer) { return layer.init(); });
}

// The logo and the label are optional: when either cannot be made, loading goes on without it,
// which is why showProgress checks the label.
bool LoadingScene::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    if (engine::Sprite* logo = engine::Sprite::create(kLogo)) {
        logo->setScale(win.width / 800.0f, win.height / 1280.0f);
        logo->setPosition(win.width / 2, win.height / 2);
        addChild(logo);
    }
    progressLabel = engine::Label::createWithBMFont(kFont, "0%");
    if (progressLabel) {
        progressLabel->setPosition(win.width / 2, kLabelY);
        progressLabel->setScale(kLabelScale);
        addChild(progressLabel);
    }
    return true;
}

void LoadingScene::onEnter() {
    engine::Layer::onEnter();
    // Once a picture has been requested, entering again does not restart the chain.
    if (imageIndex == 0) schedule([this](float) { requestNextImage(); }, 0, kImageStepKey);
}

void LoadingScene::requestNextImage() {
    if (imageIndex >= kImageCount) {
        unschedule(kImageStepKey);
        return;
    }
    engine::RefPtr<LoadingScene> self(this);
    // Counted whatever the outcome: a missing picture only logs.
    engine::TextureCache::getInstance().addImageAsync(imageNames[imageIndex++],
                                                      [self](engine::Texture2D*) { self->onImageLoaded(); });
    if (imageIndex >= kImageCount) unschedule(kImageStepKey);
}

void LoadingScene::onImageLoaded() {
    ++imagesLoaded;
    showProgress();
    // Pictures are requested without waiting for each other, so the count of answers, not
    // imageIndex, tells when all nine are done. The exact match starts the next stage once.
    if (imagesLoaded == kImageCount) schedule([this](float) { loadNextArmature(); }, 0, kArmatureStepKey);
}

void LoadingScene::loadNextArmature() {
    if (armaturesLoaded >= kArmatureCount) return;
    const char* name = cocoAniNames[armaturesLoaded];
    engine::log("--------loading armature ----- %d ------ name: %s --------", armaturesLoaded, name);
    engine::ArmatureCache::getInstance().addArmatureFile(std::string(name) + ".ExportJson");
    ++armaturesLoaded;
    showProgress();
    if (armaturesLoaded == kArmatureCount) {
        unschedule(kArmatureStepKey);
        loadComplete();
    }
}

void LoadingScene::loadComplete() {
    engine::log("------- loadComplete ------");
    for (int i = 0; i < kButtonCount; ++i) {
        // Each timer needs a key of its own to stand beside the others. The delays run from 0 to
        // 79 * 0.02 = 1.58 seconds.
        scheduleOnce([this](float) { onButtonMade(); }, i * kButtonInterval, "LoadingScene.button" + std::to_string(i));
    }
}

void LoadingScene::onButtonMade() {
    if (buttonsMade >= kButtonCount) return;
    // The index comes from the counter and not from the timer, so buttons are made in order 0 to
    // 79 whichever timer fires first.
    makeLevelButton(buttonsMade);
    ++buttonsMade;
    showProgress();
    if (buttonsMade == kButtonCount) engine::Director::getInstance().replaceScene(MainScene::createScene());
}

void LoadingScene::showProgress() {
    if (!progressLabel) return;
    char text[16];
    // Whole-number division rounds down: after the 9 pictures 900 / 91 shows 9%, after 90 steps
    // 98%, and only the last step gives 100%.
    std::snprintf(text, sizeof text, "%d%%", (imagesLoaded + armaturesLoaded + buttonsMade) * 100 / kStepCount);
    progressLabel->setString(text);
}

std::string LoadingScene::getProgressText() const { return progressLabel ? progressLabel->getString() : ""; }
