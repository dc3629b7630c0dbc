// Whole levels on the null renderer, as the level bot plays them: the
// per-frame cost of a level at rest and during its busiest turn, the
// board's set-up, and how one turn's cost grows with the rows on the board.
// Times are CPU time of this process.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "bench/CpuClock.h"
#include "board/BubbleClear.h"
#include "cells/AnimationPool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "tools/bot/LevelBot.h"
#include "tools/bot/LocalStage.h"

namespace {

using benchclock::processCpuSeconds;
using benchclock::threadCpuSeconds;

BubbleClear* runningBoard() { return AnimationPool::getInstance()->board; }

/// Frames until the board waits for a shot (or the level is over).
BubbleClear* untilReady(bot::LocalStage& stage, int maxFrames = 3600) {
    for (int i = 0; i < maxFrames; ++i) {
        BubbleClear* b = runningBoard();
        if (b && (bot::LevelBot::readyForShot(*b) || b->won)) return b;
        stage.frame();
    }
    return runningBoard();
}

// --- the game's own levels ----------------------------------------------------

/// One frame of a level waiting for the shot: timers, idle animations and
/// the scene visit. Level 1 is the smallest board, 280 the deepest.
void BM_LevelFrameAtRest(benchmark::State& state) {
    engine::setLogCapture(false);
    bot::LocalStage stage;
    stage.enterLevel(static_cast<int>(state.range(0)), 1);
    untilReady(stage);
    for (int i = 0; i < 120; ++i) stage.frame();  // past the start's last effects
    for (auto _ : state) stage.frame();
    state.counters["level"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LevelFrameAtRest)->Arg(1)->Arg(140)->Arg(280)->Unit(benchmark::kMicrosecond);

/// From createScene to the end of the first frame, for a small, a middle
/// and the deepest level.
void BM_LevelBoardSetUp(benchmark::State& state) {
    engine::setLogCapture(false);
    bot::LocalStage stage;
    int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        stage.enterLevel(level, 1);
        stage.frame();
        state.PauseTiming();
        stage.leave();
        state.ResumeTiming();
    }
    state.counters["level"] = level;
}
BENCHMARK(BM_LevelBoardSetUp)->Arg(1)->Arg(140)->Arg(280)->Unit(benchmark::kMillisecond);

/// The bot plays a whole level; every frame is timed, and the frames from
/// one shot to the next ready launcher make a turn. Reported: the busiest
/// turn (the most CPU over its frames), its frames and its worst frame, on
/// the main thread (the process's CPU with the loader thread's in it is
/// reported beside, as busiest_turn_process_ms).
void BM_LevelBusiestTurn(benchmark::State& state) {
    engine::setLogCapture(false);
    int level = static_cast<int>(state.range(0));
    double busiest = 0, busiestWorst = 0, busiestProcess = 0, allFrames = 0;
    int busiestFrames = 0, turns = 0;
    long frames = 0;
    for (auto _ : state) {
        bot::LocalStage stage;
        stage.enterLevel(level, 1);
        double turn = 0, worst = 0, turnProcess = 0;
        int turnFrames = 0;
        bool inputWasOn = false;
        auto closeTurn = [&] {
            if (turn > busiest) {
                busiest = turn;
                busiestWorst = worst;
                busiestFrames = turnFrames;
                busiestProcess = turnProcess;
            }
            turn = worst = turnProcess = 0;
            turnFrames = 0;
        };
        // The bot fires between two frames; the input going off since the
        // last frame marks the start of the next turn.
        bot::BotResult r = bot::LevelBot().play([&] {
            BubbleClear* b = runningBoard();
            if (b && inputWasOn && !b->inputEnabled) closeTurn();
            // The frame is the main thread's CPU alone: the texture loader
            // decodes on a thread of its own, reported beside it.
            double t0 = threadCpuSeconds(), p0 = processCpuSeconds();
            stage.frame();
            double dt = threadCpuSeconds() - t0;
            turnProcess += processCpuSeconds() - p0;
            allFrames += dt;
            ++frames;
            turn += dt;
            worst = std::max(worst, dt);
            ++turnFrames;
            b = runningBoard();
            inputWasOn = b && b->inputEnabled;
        });
        closeTurn();
        turns = r.turns;
    }
    state.counters["level"] = level;
    state.counters["turns"] = turns;
    state.counters["busiest_turn_ms"] = busiest * 1e3;
    state.counters["busiest_turn_frames"] = busiestFrames;
    state.counters["busiest_mean_frame_ms"] = busiestFrames ? busiest / busiestFrames * 1e3 : 0;
    state.counters["busiest_worst_frame_ms"] = busiestWorst * 1e3;
    state.counters["busiest_turn_process_ms"] = busiestProcess * 1e3;
    state.counters["mean_frame_ms"] = frames ? allFrames / static_cast<double>(frames) * 1e3 : 0;
}
BENCHMARK(BM_LevelBusiestTurn)->Arg(140)->Arg(280)->Unit(benchmark::kMillisecond)->Iterations(1);

// --- boards of 20 to 200 rows -------------------------------------------------

constexpr int kFirstRowsLevel = 9000;  // level 9000 + rows

/// Two layouts per depth. "spine": row 0 holds one '1' and a column of '1's
/// runs from it to the bottom, the other cells in four other colours; the
/// shot of '1' at the spine's foot bursts the whole column and everything
/// else loses its hold. "mixed": full rows of six colours in pairs, where
/// the bot's best shot takes a small group. The last row holds only the
/// spine's foot, or half a row.
std::string rowsLevel(int level, int rows, bool spine) {
    std::string text = "  <level level=\"" + std::to_string(level) + "\" gameType=\"1\" target=\"30\">\n";
    for (int r = 0; r < rows; ++r) {
        std::string row(12, '0');
        int width = r % 2 == 0 ? 12 : 11;
        // The last row is left partly open: a full last row of a 200-row
        // board would leave the shot no slot to land in.
        bool last = r == rows - 1;
        for (int c = 0; c < width; ++c) {
            if (last && (spine ? c != 5 : c >= 6)) continue;
            if (spine) row[c] = r == 0 ? (c == 5 ? '1' : '0') : c == 5 ? '1' : static_cast<char>('3' + (r + c) % 4);
            else row[c] = static_cast<char>('1' + (r / 2 + c / 2) % 6);
        }
        text += "    <row>" + row + "</row>\n";
    }
    return text + "  </level>\n";
}

const std::string& rowsContent() {
    static const std::string root = [] {
        std::string dir = (std::filesystem::temp_directory_path() / "bubble-levelbench-XXXXXX").string();
        if (!mkdtemp(dir.data())) return std::string("/tmp");
        std::filesystem::create_directories(dir + "/xml");
        std::string levels = "<levels>\n", presets = "<PopDead>\n", scores = "<BubbleScore>\n";
        for (int rows : {20, 50, 100, 200}) {
            for (int spine : {0, 1}) {
                int level = kFirstRowsLevel + rows * 2 + spine;
                levels += rowsLevel(level, rows, spine != 0);
                presets += "  <level level=\"" + std::to_string(level) + "\">";
                for (int i = 0; i < 4; ++i) presets += spine ? "<ball>1</ball>" : "<ball>2</ball>";
                presets += "</level>\n";
                scores += "  <level level=\"" + std::to_string(level) + "\" star1=\"100\" star2=\"200\" star3=\"300\"/>\n";
            }
        }
        engine::FileUtils::writeWholeFile(dir + "/xml/Tindleweft.xml", levels + "</levels>\n");
        engine::FileUtils::writeWholeFile(dir + "/xml/PopDead.xml", presets + "</PopDead>\n");
        engine::FileUtils::writeWholeFile(dir + "/xml/BubbleScore.xml", scores + "</BubbleScore>\n");
        engine::FileUtils::writeWholeFile(dir + "/xml/levelSpecial.xml", "<levelSpecial/>\n");
        return dir;
    }();
    return root;
}

/// One turn, timed from the touch that fires to the launcher ready for the
/// next shot: the landing search, the flight, the match and its cascade,
/// the hanging check with the falls, the judgement and the refill. The
/// bot's choice of the shot is not part of it (bot_plan_ms).
void BM_LevelTurnByRows(benchmark::State& state) {
    engine::setLogCapture(false);
    int rows = static_cast<int>(state.range(0));
    bool spine = state.range(1) != 0;
    int level = kFirstRowsLevel + rows * 2 + (spine ? 1 : 0);
    bot::LocalStage stage({rowsContent()});
    double plan = 0, worst = 0, turnMs = 0;
    int burst = 0, dropped = 0, turnFrames = 0, runs = 0, worstAt = 0;
    for (auto _ : state) {
        stage.enterLevel(level, 1);
        BubbleClear* board = untilReady(stage);
        if (!board || !bot::LevelBot::readyForShot(*board)) {
            state.SkipWithError("the board never became ready");
            break;
        }
        double p0 = processCpuSeconds();
        bot::TurnPlan turn = bot::LevelBot().plan(*board);
        plan += processCpuSeconds() - p0;
        burst = turn.outcome.burst;
        dropped = turn.outcome.dropped;

        // Under callgrind --collect-atstart=no only the turns are counted,
        // for an instruction count that is the same on every run.
        CALLGRIND_TOGGLE_COLLECT;
        double t0 = processCpuSeconds();
        bot::LevelBot::shoot(*board, turn);
        int n = 0;
        for (; n < 60 * 60; ++n) {
            BubbleClear* b = runningBoard();
            if (b && (bot::LevelBot::readyForShot(*b) || b->won)) break;
            double f0 = processCpuSeconds();
            stage.frame();
            const double took = processCpuSeconds() - f0;
            if (took > worst) {
                worst = took;
                worstAt = n;
            }
        }
        double spent = processCpuSeconds() - t0;
        CALLGRIND_TOGGLE_COLLECT;
        state.SetIterationTime(spent);
        turnMs += spent * 1e3;
        turnFrames = n;
        ++runs;
        stage.leave();
    }
    state.counters["rows"] = rows;
    state.counters["turn_ms"] = runs ? turnMs / runs : 0;
    state.counters["burst"] = burst;
    state.counters["dropped"] = dropped;
    state.counters["turn_frames"] = turnFrames;
    state.counters["worst_frame_ms"] = worst * 1e3;
    state.counters["worst_frame_index"] = worstAt;
    state.counters["bot_plan_ms"] = runs ? plan / runs * 1e3 : 0;
}
BENCHMARK(BM_LevelTurnByRows)
    ->ArgNames({"rows", "spine"})
    ->ArgsProduct({{20, 50, 100, 200}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
