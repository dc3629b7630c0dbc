#pragma once

#include "engine/scene/Layer.h"
#include "progress/LevelScene.h"

namespace engine {
class Button;
class Timeline;
}

/// The dialog of a won level. The board creates it hidden when the level is
/// set up and counts the level's statistics into it; at the win it fills in
/// the result, calls reset() (which stores the progress) and showAction()
/// (the stars, the counting score, the dancing squirrel). Continue leads
/// through the cloud transition back to the level map. Not a dialog base:
/// it neither dims nor swallows touches.
class WinLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(WinLayer)
    static WinLayer* createWithLevel(int level);
    ~WinLayer() override;
    virtual bool initWithLevel(int level);
    void initUi();

    /// Stores the result of the won level (stars, highest level, the life
    /// back, task and achievement counts) in a fixed order.
    void reset();
    /// Starts the presentation.
    void showAction();
    /// Second stage of the presentation: the idle loop and the continue button.
    void showRepeat();
    /// Counts the score label up towards the final score.
    void update(float dt) override;
    /// The continue button's work, run on release after the common feedback.
    void onContinue();

    /// The next number the score label shows after `shown`, and whether the
    /// count has passed the final score (then the label shows the final one).
    static int nextShownScore(int shown);

    int level = 0;
    int finalScore = 0;
    int shownScore = 0;
    int stars = 0;
    int gameType = 0;
    LEVEL_TYPE returnType = LEVEL_TYPE_WON_AGAIN;
    bool resultStored = false;
    // Statistics of the level, raised by the board while it is played.
    int birdsSaved = 0;
    int droppedCount = 0;
    int colourOneBurst = 0;

    engine::Node* layout = nullptr;
    engine::Node* scoreLabel = nullptr;
    engine::Node* squirrel = nullptr;
    engine::Node* light = nullptr;
    engine::Node* littleStar = nullptr;
    /// The big stars and their sparkles in the order they are earned.
    engine::Node* bigStars[3] = {};
    engine::Node* smallStars[3] = {};
    engine::Node* buttonPanel = nullptr;
    engine::Node* scorePlate = nullptr;
    engine::Button* continueButton = nullptr;

    static constexpr int kLayoutZ = 100000;
    static constexpr int kTaskStripZ = 100000;
    static constexpr float kTaskStripDelay = 3.0f;
    static constexpr float kLeaveAfter = 1.08f;

private:
    engine::Timeline* timeline_ = nullptr;
    bool continued_ = false;
    void playFrames(int from, int to, bool loop);
    /// Adds the task-complete strip that slides in from the left.
    void slideInTaskStrip();
};
