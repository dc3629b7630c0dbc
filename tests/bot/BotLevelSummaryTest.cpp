// How the verification sums up the bot's runs: the pass mark and the star
// thresholds it proposes.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tools/bot/LevelSummary.h"

namespace {

struct StarsCase {
    std::vector<int> scores;
    std::array<int, 3> expected;
};

TEST(BotLevelSummary, ProposedStarsFollowThePlayerModelsWins) {
    const StarsCase cases[] = {
        {{}, {0, 0, 0}},                               // never won: nothing proposed
        {{12340, 25670, 18010}, {12300, 18900, 25600}},  // lowest, halfway, top quarter
        {{8000, 1000, 2000, 3000, 4000, 5000, 6000, 7000}, {1000, 4000, 7000}},  // two of eight get three
        {{18540, 18540, 18540}, {18300, 18400, 18500}},  // one score: stepped down, best still three stars
        {{150, 160}, {100, 200, 300}},                   // too low to step down: stepped up
    };
    for (const StarsCase& c : cases) {
        std::array<int, 3> got = bot::proposeStars(c.scores);
        EXPECT_EQ(got, c.expected) << ::testing::PrintToString(c.scores);
        if (!c.scores.empty() && got[0] > 100) {
            for (int s : c.scores) EXPECT_GE(s, got[0]);  // every win earns a star
        }
    }
}

TEST(BotLevelSummary, ALevelPassesAtHalfItsSeeds) {
    std::vector<bot::BotResult> runs;
    auto run = [&](int level, bool won, int score, int used) {
        bot::BotResult r;
        r.level = level;
        r.won = won;
        r.score = score;
        r.stepsBudget = 20;
        r.stepsUsed = used;
        r.stepsLeft = won ? 20 - used : 0;
        runs.push_back(r);
    };
    run(41, true, 5000, 10);
    run(41, false, 900, 20);
    run(42, true, 7000, 12);
    run(42, false, 800, 20);
    run(42, false, 700, 20);
    std::vector<bot::LevelSummary> levels = bot::summarise(runs);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].section, 2);
    EXPECT_TRUE(levels[0].passes());
    EXPECT_FALSE(levels[1].passes());
    EXPECT_EQ(levels[1].wins, 1);
    EXPECT_DOUBLE_EQ(levels[1].medianStepsUsed, 12);
    EXPECT_DOUBLE_EQ(levels[1].meanStepsLeft, 8);
    EXPECT_EQ(levels[1].bestWinScore, 7000);  // lost runs' scores do not count
}

}  // namespace
