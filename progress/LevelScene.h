#pragma once

#include <string>

#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/ui/ScrollView.h"

namespace engine {
class Button;
class Camera;
class Label;
class ProgressTimer;
class Scene;
class Texture2D;
class Timeline;
}  // namespace engine
class LevelsButton;

/// How the level map was reached.
enum LEVEL_TYPE : int {
    LEVEL_TYPE_WON_ADVANCED = 0,
    LEVEL_TYPE_ONE = 1,
    LEVEL_TYPE_TITLE = 2,
    LEVEL_TYPE_WON_AGAIN = 3,
    LEVEL_TYPE_BACK = 4,
};

/// The level map: one map section of 40 levels seen through a tilted
/// perspective camera, a top bar with coins, lives and the dialog buttons,
/// the unlock of the next level after a first win, the moves to the
/// neighbouring sections and the first showing of each section.
///
/// Its work is split by concern: set-up, buttons and back key here; the
/// unlock (LevelSceneUnlock.cpp), the periodic refresh
/// (LevelSceneRefresh.cpp), the section moves (LevelSceneMoves.cpp) and the
/// first showings (LevelSceneFirstShow.cpp).
class LevelScene : public engine::Layer {
public:
    ENGINE_NODE_TYPE(LevelScene)
    static engine::Scene* createSceneWithType(LEVEL_TYPE type, int value);
    static LevelScene* createWithType(LEVEL_TYPE type, int value);
    ~LevelScene() override;
    bool initWithType(LEVEL_TYPE type, int value);

    void onEnter() override;
    void onExit() override;

    /// Back key (code 6).
    void onKeyReleased(engine::KeyCode key);
    /// "_coin_reward": the coin label shows the stored coins again.
    void coinChange();
    /// The answer to the advert side about a video of placement 3.
    void hasVideoCallback(int result);

    /// A new section: MapN::create() for n = 1..7, nullptr otherwise.
    engine::Node* creatMap(int n);

    // Section moves and first showings.
    void scrollViewMoveCallback(engine::Ref* sender, engine::ScrollView::EventType event);
    void loadingToAnotherMap(float dt);
    void loadMap(int n, int i);
    void loadingCallBack(engine::Texture2D* texture);
    void topAction(bool isNewMap);
    void bottomAction();
    void removeMapTexture(int index);
    void showNewMap(int k);

    // Presentation.
    void showLevelAction();
    void buttonsShow();
    void reflashTishi();
    void lifeJump(float dt);

    /// Opens the start dialog of a level on the map (z-order 10000, tag 1).
    void openStartDialog(int level);
    /// Opens the settings dialog as the settings button does.
    void openSettings();
    /// The button of a level in the section built last; nullptr when that
    /// section does not hold the level.
    LevelsButton* buttonOfLevel(int level) const;

    // --- state (read by tests and the driver) ------------------------------
    LEVEL_TYPE type = LEVEL_TYPE_WON_ADVANCED;
    /// The arrival stars.
    int value = 0;
    engine::ScrollView* mapView = nullptr;
    engine::Camera* mapCamera = nullptr;
    engine::Camera* loaderCamera = nullptr;
    engine::Node* currentSection = nullptr;
    /// The section a slide brings in (the current one once it ends).
    engine::Node* incomingSection = nullptr;
    int currentIndex = 0;
    int targetIndex = 0;
    bool loadPending = false;
    bool inTransition = false;
    int imagesRequested = 0;
    int imagesLoaded = 0;
    engine::Node* topLoader = nullptr;
    engine::Node* bottomLoader = nullptr;
    engine::Node* uiLayout = nullptr;
    bool spinReady = false;
    /// Set-up chose a first showing: it, not the unlock, goes on from there.
    bool firstShowingPlanned = false;
    int playSeconds = 0;

    engine::Label* topPercent = nullptr;
    engine::Label* bottomPercent = nullptr;
    engine::ProgressTimer* topBar = nullptr;
    engine::ProgressTimer* bottomBar = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Label* livesLabel = nullptr;
    engine::Label* livesCountdown = nullptr;
    engine::Node* fullSign = nullptr;
    engine::Button* spinButton = nullptr;

    static constexpr int kDialogZ = 10000;
    static constexpr int kBlockerTag = 999;
    static constexpr int kBlockerZ = 999999;
    static constexpr int kSettingsTag = 5151;
    static constexpr int kSettingsZ = 40000;
    static constexpr int kSectionZ = 100000;
    static constexpr int kMovingSectionZ = 99999;
    static constexpr int kLoaderZ = 2000000;
    static constexpr int kBirdZ = 2000000;
    static constexpr int kUiZ = 100;
    static constexpr int kCloudCoverZ = 200;
    static constexpr int kCurtainZ = 20000;
    static constexpr uint16_t kMapCameraFlag = 4;
    static constexpr uint16_t kLoaderCameraFlag = 2;
    /// The inner container's y when the top of the section is shown is
    /// H − kTopEdge; the view pulls 50 past an edge before a move.
    static constexpr float kTopEdge = 3784;
    static constexpr float kPullDistance = 50;
    static constexpr int kSpinSeconds = 1200;

private:
    // set-up
    void buildMapView();
    void buildCameras();
    void buildUi();
    void buildTopBar();
    engine::Node* buildLoader(const engine::Vec2& at);
    void chooseSection();
    void scrollToLevel(int level);
    engine::Node* addBlocker();
    void removeBlocker();
    /// Hidden: invisible at opacity 0. Shown: visible, opacity unchanged.
    void setUiShown(bool shown);

    // unlock sequence
    void unlockAfterCameraReturn();
    void closingStep(int wonLevel);

    // refresh
    void refreshLives();
    void refreshSpin();

    // moves
    void slide(bool up, bool isNewMap);
    void finishSlide(engine::Node* newSection, engine::Node* newBackground, engine::Node* oldSection,
                     engine::Node* oldBackground, bool up, bool isNewMap);
    void setLoaderProgress(int percent, float seconds, bool showPercent);

    // first showings
    engine::Node* createGuideBird();
    void addGuideBird(engine::Node* parent, engine::Node* bird, int tag);
    void showFirstSection();
    void showNextSection(int k);

    engine::Button* uiButton(const char* name) const;
    engine::Timeline* uiTimeline_ = nullptr;
    engine::Node* topBarNode_ = nullptr;
    engine::RefPtr<engine::EventListener> keyListener_;
    int coinObserver_ = 0;
};
