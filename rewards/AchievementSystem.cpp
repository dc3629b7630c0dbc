#include "rewards/AchievementSystem.h"

#include "engine/base/Log.h"

AchievementSystem* AchievementSystem::getInstance() {
    static AchievementSystem* instance = new AchievementSystem();
    return instance;
}

bool AchievementSystem::isNewDay() { return false; }

void AchievementSystem::addTask(TaskType type, int n) {
    engine::log("AchievementSystem::addTask %d %d (not counted yet)", static_cast<int>(type), n);
}

void AchievementSystem::addAchievement(AchievementType type, int n) {
    engine::log("AchievementSystem::addAchievement %d %d (not counted yet)", static_cast<int>(type), n);
}
