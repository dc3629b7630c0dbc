// The worst turn: one shot on a full 200-row board whose burst takes the
// whole second row, so that everything below it loses its hold. Timed from
// the landing to the judgement: the match, the cascade, the hanging check
// with its 2376 falling cells, and the judgement with the refill.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "bench/CpuClock.h"
#include "bench/ShippedContent.h"
#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tools/bot/LocalStage.h"

namespace {

using benchclock::processCpuSeconds;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLandRow = 1, kLandCol = 5;

/// Row 0 of '1', row 1 of '2' with a hole for the shot, and 198 rows below
/// in four other colours, so the shot's group is exactly the second row.
BubbleClear* fullBoard(engine::Scene* scene) {
    BubbleClear* board = BubbleClear::createWithLevel(9999);
    scene->addChild(board);
    BubbleNode* layer = board->cellLayer;
    for (int r = 0; r < BubbleNode::kRows; ++r) {
        for (int c = 0; c < BubbleNode::kCols; ++c) {
            if (r == kLandRow && c == kLandCol) continue;
            char kind = r == 0 ? '1' : r == 1 ? '2' : static_cast<char>('3' + (r + c) % 4);
            PopCell* cell = PopCell::createWithType(kind, r, c);
            cell->setTag(r * 100 + c + 100000);
            cell->setPosition(board->getPositionWithBubbleNode(r, c));
            layer->addChild(cell, 1);
            layer->grid[r][c] = cell;
        }
    }
    board->movesLeft = 10;
    board->inputEnabled = false;
    return board;
}

/// What one turn cost. The engine's own part of a frame (visiting 7200
/// nodes on the null renderer) is the median of quiet frames of the same
/// board just before the shot; what a frame of the turn costs above it is
/// the turn's logic, the ripple of every cell included.
struct TurnFigures {
    double total = 0;       // landing plus every frame up to the judgement
    double logic = 0;       // the same without the engine's part
    double engineFrame = 0;
    double worstFrame = 0;  // the landing's frame counted with its engine part
    int frames = 0;
    // Where the logic goes: the landing, and the last frame above a quiet
    // one (the hanging check and the judgement); the rest is the frames of
    // the ripple and the cascade.
    double landing = 0;
    double lastFrame = 0;
};

/// Under `valgrind --tool=callgrind --collect-atstart=no`, BUBBLE_TURN_COUNT
/// set to "quiet" counts the instructions of the quiet frames only, and
/// "turn" those of the turn (landing and frames): the turn's logic in
/// instructions is the second less its frames times a quiet frame.
bool counting(const char* part) {
    static const char* chosen = std::getenv("BUBBLE_TURN_COUNT");
    return chosen && std::strcmp(chosen, part) == 0;
}

double medianQuietFrame(int count) {
    std::vector<double> times;
    if (counting("quiet")) CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < count; ++i) {
        double a = processCpuSeconds();
        engine::Director::getInstance().mainLoop(kFrame);
        times.push_back(processCpuSeconds() - a);
    }
    if (counting("quiet")) CALLGRIND_TOGGLE_COLLECT;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

TurnFigures playTurn(BubbleClear* board) {
    engine::Director& director = engine::Director::getInstance();
    TurnFigures f;
    f.engineFrame = medianQuietFrame(15);
    PopCell* launcher = PopCell::createWithType('2', -1, -1);
    board->addChild(launcher, 998);
    if (board->currentBubble) board->currentBubble->removeFromParent();
    board->currentBubble = launcher;
    board->landingMarker->row = kLandRow;
    board->landingMarker->col = kLandCol;
    board->turnRunning = true;
    board->setOverTime(0.5f);
    engine::RefPtr<PopCell> next(board->nextBubble);

    // The landing runs inside a frame of the flight's end.
    if (counting("turn")) CALLGRIND_TOGGLE_COLLECT;
    double t0 = processCpuSeconds();
    board->shootLanding();
    double landing = processCpuSeconds() - t0;
    f.total = f.logic = f.landing = landing;
    f.worstFrame = landing + f.engineFrame;
    // The turn ends at the judgement, which refills the launcher.
    for (int i = 0; i < 240 && board->nextBubble == next.get(); ++i) {
        double a = processCpuSeconds();
        director.mainLoop(kFrame);
        double frame = processCpuSeconds() - a;
        f.total += frame;
        f.logic += std::max(0.0, frame - f.engineFrame);
        f.lastFrame = std::max(0.0, frame - f.engineFrame);
        f.worstFrame = std::max(f.worstFrame, frame);
        ++f.frames;
    }
    if (counting("turn")) CALLGRIND_TOGGLE_COLLECT;
    return f;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_TurnWorstFullBoard(benchmark::State& state) {
    // The cells draw the game's own pictures and bursts, and the store is a
    // scratch one, as in the bot games.
    bot::LocalStage stage;
    benchcontent::loadShippedContent();
    engine::NullRenderer renderer;
    engine::Director& director = engine::Director::getInstance();
    director.setRenderer(&renderer);
    director.setFrameSize(engine::Size(800, 1280));
    engine::seedRandom(1);
    // Arg 1: in the level's physics scene, as the game runs it.
    const bool physics = state.range(0) != 0;
    auto oneBoard = [&]() {
        engine::Scene* scene = physics ? CellArt::physicsScene(0, -980) : engine::Scene::create();
        director.runWithScene(scene);
        director.applyPendingScene();
        BubbleClear* board = fullBoard(scene);
        director.mainLoop(kFrame);
        engine::takeLogLines();
        return board;
    };
    auto endBoard = [&]() {
        director.end();
        engine::AutoreleasePool::getInstance().drain();
        AnimationPool::getInstance()->releaseAll();
    };
    // One turn first, untimed: the figures are those of a warm process.
    playTurn(oneBoard());
    endBoard();

    std::vector<double> totals, logics, worstFrames, engineFrames, landings, lastFrames;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BubbleClear* board = oneBoard();
        state.ResumeTiming();
        TurnFigures f = playTurn(board);
        state.PauseTiming();
        if (board->cellLayer->lowestOccupiedRow() != 0) state.SkipWithError("the board did not drop");
        totals.push_back(f.total);
        logics.push_back(f.logic);
        worstFrames.push_back(f.worstFrame);
        engineFrames.push_back(f.engineFrame);
        landings.push_back(f.landing);
        lastFrames.push_back(f.lastFrame);
        frames = f.frames;
        endBoard();
        state.ResumeTiming();
    }
    // The machine is shared with other work: medians say more than means.
    state.counters["turn_ms"] = median(totals) * 1e3;
    state.counters["logic_ms"] = median(logics) * 1e3;
    state.counters["worst_frame_ms"] = median(worstFrames) * 1e3;
    state.counters["max_worst_frame_ms"] = *std::max_element(worstFrames.begin(), worstFrames.end()) * 1e3;
    state.counters["engine_frame_ms"] = median(engineFrames) * 1e3;
    state.counters["frames"] = frames;
    state.counters["landing_ms"] = median(landings) * 1e3;
    state.counters["last_frame_ms"] = median(lastFrames) * 1e3;
    director.setRenderer(nullptr);
}

}  // namespace

BENCHMARK(BM_TurnWorstFullBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

namespace {

/// The pieces of the worst turn on their own, without the frames around
/// them: the landing step (ripple, match, burst decision) and the hanging
/// check that lets 2376 cells fall, followed by the judgement.
void BM_TurnPieces(benchmark::State& state) {
    bot::LocalStage stage;
    benchcontent::loadShippedContent();
    engine::NullRenderer renderer;
    engine::Director& director = engine::Director::getInstance();
    director.setRenderer(&renderer);
    director.setFrameSize(engine::Size(800, 1280));
    engine::seedRandom(1);
    double landing = 0, drop = 0, judgement = 0;
    int runs = 0;
    const bool physics = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Scene* scene = physics ? CellArt::physicsScene(0, -980) : engine::Scene::create();
        director.runWithScene(scene);
        director.applyPendingScene();
        BubbleClear* board = fullBoard(scene);
        director.mainLoop(kFrame);
        engine::takeLogLines();
        PopCell* launcher = PopCell::createWithType('2', -1, -1);
        board->addChild(launcher, 998);
        board->currentBubble = launcher;
        board->landingMarker->row = kLandRow;
        board->landingMarker->col = kLandCol;
        state.ResumeTiming();

        double t0 = processCpuSeconds();
        board->shootLanding();
        double t1 = processCpuSeconds();
        state.PauseTiming();
        // Let the cascade burst the row (its steps are timed in the turn).
        for (int i = 0; i < 40; ++i) director.mainLoop(kFrame);
        state.ResumeTiming();
        double t2 = processCpuSeconds();
        board->findBubbleToDrop();
        double t3 = processCpuSeconds();
        board->overAction();
        double t4 = processCpuSeconds();

        state.PauseTiming();
        if (board->cellLayer->lowestOccupiedRow() != 0) state.SkipWithError("the board did not drop");
        landing += t1 - t0;
        drop += t3 - t2;
        judgement += t4 - t3;
        ++runs;
        director.end();
        engine::AutoreleasePool::getInstance().drain();
        AnimationPool::getInstance()->releaseAll();
        state.ResumeTiming();
    }
    state.counters["landing_ms"] = landing / runs * 1e3;
    state.counters["hanging_check_ms"] = drop / runs * 1e3;
    state.counters["judgement_ms"] = judgement / runs * 1e3;
    director.setRenderer(nullptr);
}

}  // namespace

BENCHMARK(BM_TurnPieces)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
