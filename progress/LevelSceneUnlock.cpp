// The unlock of the next level after a first win: clouds part, the camera
// comes back down, the level just won is completed and gets its stars, the
// marker moves on, and a dialog follows.
#include "engine/actions/Actions.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/scene/Camera.h"
#include "progress/CommonTool.h"
#include "progress/LevelScene.h"
#include "progress/LevelSceneParts.h"
#include "progress/LevelsButton.h"
#include "progress/StoreKeys.h"
#include "rewards/DailyLayer.h"
#include "rewards/RateLayer.h"
#include "rewards/SpinLayer.h"

using namespace MapParts;

namespace {

constexpr const char* kCloudFile = "CSBs/LevelsScene_yun.csb";
constexpr float kPulledBackZ = 800;
constexpr float kCameraZ = 400;
constexpr float kCameraReturn = 1.5f;
constexpr int kRateAfter = 10;

/// Moves a camera along its z axis (the move actions work in x and y).
class CameraZTo : public engine::ActionInterval {
public:
    static CameraZTo* create(float duration, float z) {
        // The action is autoreleased, so it must be run or put into another action before the pool
        // is emptied.
        auto* action = new CameraZTo();
        action->initWithDuration(duration);
        action->end_ = z;
        action->autorelease();
        return action;
    }
    // The start is read when the action begins, not when it is created, so the move sets out from
    // wherever the camera stands then.
    void startWithTarget(engine::Node* target) override {
        ActionInterval::startWithTarget(target);
        start_ = target->getPositionZ();
    }
    // Here t runs from 0 to 1, eased by the wrapper in showLevelAction. From 800 to 400, a t of
    // 0.5 gives 600.
    void update(float t) override { target_->setPositionZ(start_ + (end_ - start_) * t); }
    Action* clone() const override { return create(duration_, end_); }

private:
    float start_ = 0, end_ = 0;
};

engine::FiniteTimeAction* after(float seconds, std::function<void()> work) {
    return engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(work))});
}

}  // namespace

// The blocker added here stays through the whole sequence, so every way out has to remove it:
// unlockAfterCameraReturn, closingStep, or the first showing when one is planned.
void LevelScene::showLevelAction() {
    addBlocker();
    uiLayout->setOpacity(0);
    const engine::Size visible = visibleSize();
    mapCamera->setPosition3D(engine::Vec3(visible.width / 2, visible.height / 2 - 100, kPulledBackZ));

    if (engine::Node* clouds = engine::LayoutReader::createNode(kCloudFile)) {
        addChild(clouds, kCloudCoverZ);
        if (engine::Timeline* timeline = engine::LayoutReader::createTimeline(kCloudFile)) {
            clouds->runAction(timeline);
            // The timeline waits on frame 90 so that the map is covered from the first moment,
            // then plays once to 185. These calls run on the clouds node, which keeps the captured
            // pointers valid until it is removed after 2 s.
            timeline->gotoFrameAndPause(90);
            clouds->runAction(after(0.1f, [timeline] { timeline->gotoFrameAndPlay(90, 185, false); }));
        }
        clouds->runAction(after(2, [clouds] {
            resumeMusic();
            clouds->removeFromParent();
        }));
    }

    // The unlock hangs on the camera's 1.5 s move and not on the clouds, so it goes ahead even
    // when their layout can't be read.
    mapCamera->runAction(engine::Sequence::create(
        {engine::EaseSineOut::create(CameraZTo::create(kCameraReturn, kCameraZ)),
         engine::CallFunc::create([this] { unlockAfterCameraReturn(); })}));
}

void LevelScene::unlockAfterCameraReturn() {
    if (uiTimeline_) uiTimeline_->gotoFrameAndPlay(200, 408, true);
    if (type != LEVEL_TYPE_WON_ADVANCED) {
        // Nothing unlocks: hand the map back to the player.
        if (!firstShowingPlanned) {
            removeBlocker();
            uiLayout->runAction(engine::FadeIn::create(0.2f));
        }
        return;
    }
    // A first showing (the first map, or a new section) takes over from here.
    if (firstShowingPlanned) return;

    // The stored level is the one just won, so the next is c + 1. From here the stars come at 0.5
    // s, the tap handler at 1 s, the bar and the marker at 3 s, and closingStep at 3.5 s.
    const int c = currentLevel();
    LevelsButton* won = buttonOfLevel(c);
    if (won) won->showEndAction();
    mapView->setCameraMask(kMapCameraFlag, true);
    runAction(after(1, [this, c] {
        if (LevelsButton* button = buttonOfLevel(c)) button->setTapHandler([this, c] { openStartDialog(c); });
    }));
    runAction(after(0.5f, [this, c] {
        if (LevelsButton* button = buttonOfLevel(c))
            button->starAction(store().getIntegerForKey(StoreKey::levelStar(c).c_str(), 0));
        // After the last level there is no button to move the marker to, so the sequence ends here
        // without a dialog.
        if (c >= StoreKey::kLastLevel) {
            removeBlocker();
            return;
        }
        runAction(after(2.5f, [this, c] {
            uiLayout->setVisible(true);
            uiLayout->runAction(engine::FadeIn::create(0.2f));
            const int next = c + 1;
            if (LevelsButton* button = buttonOfLevel(next)) {
                button->showCurrLevel();
                button->setTapHandler([this, next] { openStartDialog(next); });
            }
            runAction(after(0.5f, [this, c] { closingStep(c); }));
        }));
    }));
}

// One dialog follows a win. The daily one is tried first, and only after level 5. Otherwise
// rateTimes decides: below 10 the start dialog opens and counts one up, or the spin opens without
// counting. With 9 stored and no spin ready, this win stores 10, and the next shows RateLayer and
// starts again from 0.
void LevelScene::closingStep(int wonLevel) {
    removeBlocker();
    engine::KeyValueStore& kv = store();
    const int rateTimes = kv.getIntegerForKey(StoreKey::rateTimes, 0);
    if (wonLevel == 5 && kv.getBoolForKey(StoreKey::dailyGuide, true) && CommonTool::getInstance()->isDailyReady()) {
        addChild(DailyLayer::create(), kDialogZ, 4);
        kv.setIntegerForKey(StoreKey::rateTimes, rateTimes + 1);
    } else if (rateTimes < kRateAfter) {
        if (!spinReady) {
            openStartDialog(wonLevel + 1);
            kv.setIntegerForKey(StoreKey::rateTimes, rateTimes + 1);
        } else {
            addChild(SpinLayer::create(), kDialogZ, 3);
        }
    } else {
        addChild(RateLayer::create(), kDialogZ);
        kv.setIntegerForKey(StoreKey::rateTimes, 0);
    }
}
