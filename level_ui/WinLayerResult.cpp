// Storing a won level's result, in the order the rest of the game relies on:
// the analytics report first, then the highest level, the life back, the
// stars and the daily tasks.
#include "engine/base/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "level_ui/WinLayer.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "progress/LifeSystem.h"
#include "progress/ProgressRules.h"
#include "progress/StoreKeys.h"
#include "rewards/AchievementSystem.h"
#include "rewards/WinTaskLayer.h"
#include "engine/actions/Actions.h"

void WinLayer::reset() {
    resultStored = true;
    SDKUtil::getInstance()->finishLevel(level);

    AchievementSystem& achievements = *AchievementSystem::getInstance();
    // Read before anything is written: the star count this win improves on.
    const int storedStars = engine::KeyValueStore::getInstance().getIntegerForKey(StoreKey::levelStar(level), 0);
    if (ProgressRules::recordFirstWin(level)) {
        returnType = LEVEL_TYPE_WON_ADVANCED;
        achievements.addTask(TaskType::COMPLETE_LEVEL, 1);
        achievements.addAchievement(AchievementType::COMPLETE_LEVEL, 1);
    } else {
        returnType = LEVEL_TYPE_WON_AGAIN;
    }

    // The life taken when the level started comes back.
    LifeSystem::getInstance()->addLife(1);

    // A replay with equal or fewer stars counts all its stars again.
    achievements.addAchievement(AchievementType::GET_STARS, stars > storedStars ? stars - storedStars : stars);
    ProgressRules::recordStars(level, stars);

    if (gameType == 1) achievements.addTask(TaskType::SAVE_BIRDS, birdsSaved);
    else achievements.addTask(TaskType::GET_WATER, 6);
    achievements.addTask(TaskType::CLEAR_BUBBLES, colourOneBurst);
    achievements.addTask(TaskType::DROP_BUBBLES, droppedCount);

    if (CommonTool::getInstance()->getWinAdToggle() != 0) slideInTaskStrip();
}

void WinLayer::slideInTaskStrip() {
    // The strip waits off the screen for seconds: its cards are built over
    // the frames of the celebration, and any still missing when it moves in
    // are built then.
    WinTaskLayer* strip = WinTaskLayer::createFilledOverFrames();
    if (!strip) return;
    const float width = engine::Director::getInstance().getVisibleSize().width;
    strip->setPosition(-width, 0);
    addChild(strip, kTaskStripZ);
    strip->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kTaskStripDelay), engine::CallFunc::create([strip] { strip->finishFilling(); }),
         engine::MoveTo::create(0.5f, {0, 0})}));
}
