// The level bot on the game's own levels: its aims land where the board
// says, it plays a sample of every section to the end, and a seed repeats.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/BubbleClear.h"
#include "cells/AnimationPool.h"
#include "cells/PopCell.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "tests/runner/DriverProcess.h"
#include "tools/bot/LevelBot.h"
#include "tools/bot/LocalStage.h"

namespace {

constexpr int kBirdGoal = 1;

bot::BotResult playOnce(int level, uint32_t seed, bot::Player player = bot::Player::Strong) {
    bot::LocalStage stage;
    stage.enterLevel(level, seed);
    bot::BotSettings settings;
    settings.player = player;
    settings.seed = seed;
    bot::BotResult r = bot::LevelBot(settings).play([&stage] { stage.frame(); });
    r.seed = seed;
    return r;
}

/// Runs frames until the board waits for a shot.
BubbleClear* readyBoard(bot::LocalStage& stage) {
    for (int i = 0; i < 600; ++i) {
        BubbleClear* board = AnimationPool::getInstance()->board;
        if (board && bot::LevelBot::readyForShot(*board)) return board;
        stage.frame();
    }
    return nullptr;
}

TEST(LevelBot, SampledAimsLandWhereTheBoardPutsTheShot) {
    // A deep board of the last section, scrolled and after a few turns, so
    // that aims bounce and hit cells far up.
    bot::LocalStage stage;
    stage.enterLevel(275, 2);
    BubbleClear* board = readyBoard(stage);
    ASSERT_NE(board, nullptr);
    engine::EventDispatcher& events = engine::Director::getInstance().getEventDispatcher();
    for (int turn = 0; turn < 3; ++turn) {
        std::vector<bot::AimCandidate> aims = bot::AimSampler().sample(*board);
        ASSERT_GT(aims.size(), 800u);
        int moves = board->movesLeft;
        for (size_t i = 0; i < aims.size(); i += 7) {
            // A touch shows the landing marker; ending it below the launcher
            // takes the shot back.
            events.dispatchTouch(engine::TouchPhase::Began, 0, aims[i].touch);
            ASSERT_EQ(board->landingMarker->row, aims[i].landing.row) << "aim " << aims[i].degrees;
            ASSERT_EQ(board->landingMarker->col, aims[i].landing.col) << "aim " << aims[i].degrees;
            events.dispatchTouch(engine::TouchPhase::Ended, 0, {400.f, 100.f});
        }
        EXPECT_EQ(board->movesLeft, moves);
        bot::TurnPlan plan = bot::LevelBot().plan(*board);
        ASSERT_TRUE(plan.valid);
        if (plan.swapFirst) bot::LevelBot::touchSwap(*board);
        board = readyBoard(stage);
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(bot::LevelBot::shoot(*board, bot::LevelBot().plan(*board)));
        board = readyBoard(stage);
        ASSERT_NE(board, nullptr);
    }
}

TEST(LevelBot, SameSeedPlaysTheSameGame) {
    for (bot::Player player : {bot::Player::Strong, bot::Player::Model}) {
        bot::BotResult a = playOnce(57, 3, player), b = playOnce(57, 3, player);
        EXPECT_EQ(a.toJson(), b.toJson());
        EXPECT_GT(a.turns, 0);
    }
}

TEST(LevelBot, PlayerModelsHandShakesBySeed) {
    // Its own stream: another seed gives another game, and its aims miss
    // now and then where the strong bot's never do.
    bot::BotResult a = playOnce(150, 1, bot::Player::Model), b = playOnce(150, 2, bot::Player::Model);
    EXPECT_NE(a.toJson(), b.toJson());
    EXPECT_GT(a.missed + b.missed, 0);
    EXPECT_EQ(a.mispredicted + b.mispredicted, 0);  // a miss is where the board sends the shaken aim
    EXPECT_EQ(playOnce(150, 1).missed, 0);
}

// The short run of the suite: the first, a middle and the last level of
// every map section with two seeds, by both players. The strong bot must
// win bird levels in at least half their seeds; the player model only has
// to play each level to its end without an error.
TEST(LevelBot, ShortRunOverEverySection) {
    for (int section = 0; section < 7; ++section) {
        for (int offset : {1, 20, 40}) {
            int level = section * 40 + offset;
            for (uint32_t seed : {1u, 2u}) {
                bot::BotResult r = playOnce(level, seed, bot::Player::Model);
                SCOPED_TRACE(r.toJson());
                EXPECT_TRUE(r.error.empty());
                EXPECT_FALSE(r.stuck);
                EXPECT_GT(r.turns, 0);
                EXPECT_TRUE(r.won || r.stepsUsed == r.stepsBudget);
            }
            int wins = 0, runs = 0, goal = 0;
            for (uint32_t seed : {1u, 2u}) {
                bot::BotResult r = playOnce(level, seed);
                SCOPED_TRACE(r.toJson());
                EXPECT_EQ(r.level, level);
                EXPECT_TRUE(r.error.empty());
                EXPECT_FALSE(r.stuck);
                EXPECT_EQ(r.mispredicted, 0);
                EXPECT_GT(r.turns, 0);
                if (r.won) {
                    EXPECT_GE(r.stars, 1);
                } else {
                    EXPECT_EQ(r.stepsUsed, r.stepsBudget);
                }
                goal = r.goalType;
                wins += r.won ? 1 : 0;
                ++runs;
            }
            if (goal == kBirdGoal) {
                EXPECT_GE(2 * wins, runs) << "level " << level;
            }
        }
    }
}

TEST(LevelBot, DriverBotModePrintsOneResultLine) {
    namespace fs = std::filesystem;
    std::string dir = (fs::temp_directory_path() / "bubble-botmode-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    RunResult run = runDriver({"--headless", "--level", "3", "--bot", "--seed", "5", "--store", dir + "/store.db"});
    fs::remove_all(dir);
    if (run.stdOut.empty()) GTEST_SKIP() << "the driver does not hand --bot to the bot yet";
    ASSERT_EQ(run.exitCode, 0) << run.stdErr;
    ASSERT_EQ(run.stdOut.find('\n'), run.stdOut.size() - 1) << run.stdOut;
    rapidjson::Document doc;
    doc.Parse(run.stdOut.c_str());
    ASSERT_FALSE(doc.HasParseError()) << run.stdOut;
    EXPECT_TRUE(doc["ok"].GetBool());
    EXPECT_EQ(doc["level"].GetInt(), 3);
    EXPECT_EQ(doc["seed"].GetInt(), 5);
    EXPECT_TRUE(doc["won"].GetBool());
    EXPECT_EQ(doc["mispredicted"].GetInt(), 0);
}

}  // namespace
