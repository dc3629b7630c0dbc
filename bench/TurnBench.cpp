// The worst turn: one shot on a full 200-row board whose burst takes the
// whole second row, so that everything below it loses its hold. Timed from
// the landing to the judgement: the match, the cascade, the hanging check
// with its 2376 falling cells, and the judgement with the refill.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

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

namespace {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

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

/// Lands the shot as the flight's end does and runs frames until the turn
/// has been judged. Returns the CPU seconds of the landing plus every frame,
/// and the longest single frame.
struct TurnFigures {
    double total = 0;
    double worstFrame = 0;
    int frames = 0;
};

TurnFigures playTurn(BubbleClear* board, bool shoot) {
    engine::Director& director = engine::Director::getInstance();
    TurnFigures f;
    PopCell* launcher = PopCell::createWithType('2', -1, -1);
    board->addChild(launcher, 998);
    if (board->currentBubble) board->currentBubble->removeFromParent();
    board->currentBubble = launcher;
    board->landingMarker->row = kLandRow;
    board->landingMarker->col = kLandCol;
    board->turnRunning = true;
    board->setOverTime(0.5f);
    engine::RefPtr<PopCell> next(board->nextBubble);
    double t0 = cpuSeconds();
    if (shoot) board->shootLanding();
    double t1 = cpuSeconds();
    if (getenv("TURN_DEBUG")) fprintf(stderr, "landing %.3f ms\n", (t1 - t0) * 1e3);
    f.total += t1 - t0;
    f.worstFrame = t1 - t0;
    // A quiet board is run for as many frames as the shot's turn took, for
    // the engine's own cost of the frames.
    for (int i = 0; i < 240 && (shoot ? board->nextBubble == next.get() : f.frames < 60); ++i) {
        double a = cpuSeconds();
        director.mainLoop(kFrame);
        double b = cpuSeconds();
        f.total += b - a;
        f.worstFrame = std::max(f.worstFrame, b - a);
        ++f.frames;
        if (getenv("TURN_DEBUG")) fprintf(stderr, "frame %d %.3f ms run=%d ot=%.3f low=%d\n", f.frames, (b - a) * 1e3, board->turnRunning, board->overTime, board->cellLayer->lowestOccupiedRow());
    }
    return f;
}

void BM_TurnWorstFullBoard(benchmark::State& state) {
    engine::NullRenderer renderer;
    engine::Director& director = engine::Director::getInstance();
    director.setRenderer(&renderer);
    director.setFrameSize(engine::Size(800, 1280));
    engine::seedRandom(1);
    // Arg 1: the level's physics scene, where falling cells get Box2D bodies.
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
    playTurn(oneBoard(), true);
    endBoard();

    double total = 0, worst = 0, quiet = 0;
    std::vector<double> worstFrames;
    int frames = 0, runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BubbleClear* board = oneBoard();
        state.ResumeTiming();

        TurnFigures f = playTurn(board, true);

        state.PauseTiming();
        if (board->cellLayer->lowestOccupiedRow() != 0) state.SkipWithError("the board did not drop");
        total += f.total;
        worst = std::max(worst, f.worstFrame);
        worstFrames.push_back(f.worstFrame);
        frames = f.frames;
        ++runs;
        endBoard();

        // The same number of frames on the same board without the shot.
        board = oneBoard();
        TurnFigures q;
        for (int i = 0; i < frames; ++i) {
            double a = cpuSeconds();
            director.mainLoop(kFrame);
            q.total += cpuSeconds() - a;
        }
        quiet += q.total;
        endBoard();
        state.ResumeTiming();
    }
    state.counters["turn_ms"] = total / runs * 1e3;
    state.counters["quiet_frames_ms"] = quiet / runs * 1e3;
    state.counters["logic_ms"] = (total - quiet) / runs * 1e3;
    state.counters["worst_frame_ms"] = worst * 1e3;
    std::sort(worstFrames.begin(), worstFrames.end());
    state.counters["median_worst_frame_ms"] = worstFrames[worstFrames.size() / 2] * 1e3;
    state.counters["frames"] = frames;
    director.setRenderer(nullptr);
}

}  // namespace

BENCHMARK(BM_TurnWorstFullBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

namespace {

/// The pieces of the worst turn on their own, without the frames around
/// them: the landing step (ripple, match, burst decision) and the hanging
/// check that lets 2376 cells fall, followed by the judgement.
void BM_TurnPieces(benchmark::State& state) {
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

        double t0 = cpuSeconds();
        board->shootLanding();
        double t1 = cpuSeconds();
        state.PauseTiming();
        // Let the cascade burst the row (its steps are timed in the turn).
        for (int i = 0; i < 40; ++i) director.mainLoop(kFrame);
        state.ResumeTiming();
        double t2 = cpuSeconds();
        board->findBubbleToDrop();
        double t3 = cpuSeconds();
        board->overAction();
        double t4 = cpuSeconds();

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
