#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace runner {

/// One level of a playthrough, from its first start to its first win.
struct PlaythroughLevel {
    int level = 0;
    int attempts = 0;
    int stars = 0;
    double playSeconds = 0;      // virtual play time since the run began, at the win
    double calendarSeconds = 0;  // device clock since the run began, at the win
};

/// What a playthrough counts: its totals, read from what the player saw
/// and from the store's coins, lives and boosters as they change.
struct PlaythroughTally {
    int levelsWon = 0;
    int attempts = 0;
    int defeats = 0;
    int livesSpent = 0;
    int refillWaits = 0;
    long refillWaitSeconds = 0;
    long coinsEarned = 0;
    long coinsSpent = 0;
    int boostersEarned = 0;
    int boostersUsed = 0;
    int movesBought = 0;
    int videosAsked = 0;  // rewarded videos the game asked the advert side for
    int guidesSeen = 0;
    int dailyRewards = 0;
    int spins = 0;
    int titleVisits = 0;
    int skipped = 0;  // levels below A written as won before the run
    int attemptsBefore = 0;  // attempts before the level being played
    std::vector<PlaythroughLevel> perLevel;

    /// Follows the stored coins, lives and boosters: every rise is earned,
    /// every fall spent. Call often (every frame), so little is netted out.
    void sampleStore();
    /// The calls the game made to the advert side since the last look.
    void countVideoAsks(const std::vector<std::string>& methods);

private:
    bool sampled_ = false;
    int32_t coin_ = 0, life_ = 0, dailyDay_ = 0;
    int32_t boosters_[3] = {0, 0, 0};
};

}  // namespace runner
