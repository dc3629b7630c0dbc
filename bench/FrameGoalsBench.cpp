// The frame goals measured on the shipped levels with their real content:
// heap allocations and instructions of a frame at rest, the worst frame of
// bot games on the null renderer and the draw calls of bot games on the GL
// backend. Resident memory over a long GL run is the driver program's own,
// in StartBench.cpp.
// Frame times are the main thread's CPU time: the texture decoders run on
// worker threads on purpose.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "bench/CpuClock.h"
#include "bench/ShippedContent.h"
#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/PopCell.h"
#include "cells/AnimationPool.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/render/RenderBackends.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tools/bot/LevelBot.h"
#include "tools/bot/LocalStage.h"

// --- a heap hook for the whole benchmark binary --------------------------------
// Counts every operator new; a frame that allocates nothing shows 0.

namespace {
std::atomic<long> gAllocations{0};
}

// The replacements below pair malloc with free themselves; the compiler
// only sees a free of what a new returned.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using benchclock::threadCpuSeconds;

/// What the start-up loading and the level loading screens load before a
/// level shows: without it a level draws its cells empty.
using benchcontent::loadShippedContent;

BubbleClear* runningBoard() { return AnimationPool::getInstance()->board; }

BubbleClear* untilReady(bot::LocalStage& stage, int maxFrames = 3600) {
    for (int i = 0; i < maxFrames; ++i) {
        BubbleClear* b = runningBoard();
        if (b && (bot::LevelBot::readyForShot(*b) || b->won)) return b;
        stage.frame();
    }
    return runningBoard();
}

size_t countNodes(const engine::Node& node) {
    size_t n = 1;
    for (const engine::Node* child : node.getChildren()) n += countNodes(*child);
    return n;
}

/// The GL backend swapped in for the stage's null renderer while it lives.
class GLStage {
public:
    explicit GLStage(std::string& error) {
        renderer_ = engine::createOffscreenGLRenderer(800, 1280, error);
        if (!renderer_) return;
        previous_ = engine::Director::getInstance().getRenderer();
        engine::Director::getInstance().setRenderer(renderer_.get());
    }
    ~GLStage() {
        if (renderer_) engine::Director::getInstance().setRenderer(previous_);
    }
    engine::Renderer* get() const { return renderer_.get(); }

private:
    std::unique_ptr<engine::Renderer> renderer_;
    engine::Renderer* previous_ = nullptr;
};

// --- the frame at rest -----------------------------------------------------------

/// A level waiting for the shot. Heap allocations per frame come from the
/// hook above; under `valgrind --tool=callgrind --collect-atstart=no` only
/// the timed frames are counted, so instructions / iterations is the
/// instruction count of one frame at rest. quads and nodes give its lower
/// bound (about 100 instructions a quad and 10 a node).
void BM_GoalFrameAtRest(benchmark::State& state) {
    engine::setLogCapture(false);
    bot::LocalStage stage;
    loadShippedContent();
    stage.enterLevel(static_cast<int>(state.range(0)), 1);
    untilReady(stage);
    for (int i = 0; i < 120; ++i) stage.frame();
    auto* null = dynamic_cast<engine::NullRenderer*>(engine::Director::getInstance().getRenderer());
    long allocations = 0, frames = 0;
    CALLGRIND_TOGGLE_COLLECT;
    for (auto _ : state) {
        long before = gAllocations.load(std::memory_order_relaxed);
        stage.frame();
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    CALLGRIND_TOGGLE_COLLECT;
    state.counters["level"] = static_cast<double>(state.range(0));
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    const double quads = null ? static_cast<double>(null->getTrianglesLastFrame()) / 2 : 0;
    double nodes = 0;
    if (engine::Scene* scene = engine::Director::getInstance().getRunningScene())
        nodes = static_cast<double>(countNodes(*scene));
    state.counters["quads"] = quads;
    state.counters["nodes"] = nodes;
    // About 100 instructions a quad and 10 a node: callgrind's instructions
    // / 200 against this is the figure (goal: under 3 times it).
    state.counters["lower_bound_instr"] = 100 * quads + 10 * nodes;
}
BENCHMARK(BM_GoalFrameAtRest)->Arg(1)->Arg(280)->Unit(benchmark::kMicrosecond);
// A fixed count for callgrind: the instructions it reports / 200 is one frame.
BENCHMARK(BM_GoalFrameAtRest)->Arg(1)->Arg(280)->Iterations(200)->Unit(benchmark::kMicrosecond);

// --- the aim preview on a shipped board ----------------------------------------

/// One aiming preview (the line and both markers) on level 1's six rows and
/// on level 280's board, for a steep aim with one bounce.
void BM_GoalAimPreviewShippedLevel(benchmark::State& state) {
    engine::setLogCapture(false);
    bot::LocalStage stage;
    loadShippedContent();
    stage.enterLevel(static_cast<int>(state.range(0)), 1);
    BubbleClear* board = untilReady(stage);
    if (!board || !board->currentBubble) {
        state.SkipWithError("the board never became ready");
        return;
    }
    engine::Vec2 ball = board->currentBubble->getPosition();
    engine::Vec2 touch{ball.x + 300 * std::sin(0.35f), ball.y + 300 * std::cos(0.35f)};
    for (auto _ : state) benchmark::DoNotOptimize(board->getTheShootDirection(touch, ball));
    state.counters["level"] = static_cast<double>(state.range(0));
    state.counters["rows"] = board->cellLayer ? board->cellLayer->lowestOccupiedRow() + 1 : 0;
}
BENCHMARK(BM_GoalAimPreviewShippedLevel)->Arg(1)->Arg(280)->Unit(benchmark::kMicrosecond);

// --- bot games -----------------------------------------------------------------------

struct GameFigures {
    double setUp = 0;  // createScene and entering it
    double worstFrame = 0;
    bool worstAfterWin = false;  // in the celebration or the win dialog
    long worstAt = 0;
    long frames = 0;
    unsigned mostDrawCalls = 0;
    unsigned mostDrawCallsInPlay = 0;  // before the win's celebration and dialog
    bool won = false;
};

/// One bot game from the board's set-up to the win dialog (or the last
/// step), each frame timed on the main thread.
GameFigures playLevel(bot::LocalStage& stage, int level, uint32_t seed) {
    GameFigures f;
    double t0 = threadCpuSeconds();
    stage.enterLevel(level, seed);
    f.setUp = threadCpuSeconds() - t0;
    engine::Renderer* renderer = engine::Director::getInstance().getRenderer();
    auto frame = [&] {
        BubbleClear* before = runningBoard();
        bool wonBefore = before && before->won;
        double s = threadCpuSeconds();
        stage.frame();
        double spent = threadCpuSeconds() - s;
        if (spent > f.worstFrame) {
            f.worstFrame = spent;
            f.worstAfterWin = wonBefore;
            f.worstAt = f.frames;
        }
        f.mostDrawCalls = std::max(f.mostDrawCalls, renderer->getDrawCallsLastFrame());
        BubbleClear* b = runningBoard();
        if (b && !b->won) f.mostDrawCallsInPlay = std::max(f.mostDrawCallsInPlay, renderer->getDrawCallsLastFrame());
        ++f.frames;
    };
    bot::LevelBot().play(frame);
    // The celebration and the win dialog come a few seconds after the last
    // shot.
    for (int i = 0; i < 6 * 60; ++i) frame();
    BubbleClear* b = runningBoard();
    f.won = b && b->won;
    stage.leave();
    return f;
}

/// The worst main-thread frame over bot games of levels first..last on the
/// null renderer (goal: under 1 ms everywhere).
void BM_GoalWorstFrameBotGames(benchmark::State& state) {
    engine::setLogCapture(false);
    int first = static_cast<int>(state.range(0)), last = static_cast<int>(state.range(1));
    double worst = 0, worstSetUp = 0;
    bool worstAfterWin = false;
    long worstAt = 0;
    int worstLevel = 0, worstSetUpLevel = 0, won = 0;
    long frames = 0;
    for (auto _ : state) {
        bot::LocalStage stage;
        loadShippedContent();
        for (int level = first; level <= last; ++level) {
            GameFigures f = playLevel(stage, level, 1);
            frames += f.frames;
            won += f.won ? 1 : 0;
            if (f.worstFrame > worst) {
                worst = f.worstFrame;
                worstLevel = level;
                worstAfterWin = f.worstAfterWin;
                worstAt = f.worstAt;
            }
            // The first level's set-up also makes what every level shares.
            if (level != first && f.setUp > worstSetUp) {
                worstSetUp = f.setUp;
                worstSetUpLevel = level;
            }
        }
    }
    state.counters["worst_frame_ms"] = worst * 1e3;
    state.counters["worst_level"] = worstLevel;
    state.counters["worst_frame_index"] = static_cast<double>(worstAt);
    state.counters["worst_after_win"] = worstAfterWin;
    state.counters["worst_setup_ms"] = worstSetUp * 1e3;
    state.counters["worst_setup_level"] = worstSetUpLevel;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["won"] = won;
}
BENCHMARK(BM_GoalWorstFrameBotGames)
    ->ArgNames({"first", "last"})
    ->Args({1, 280})
    ->Args({2, 2})
    ->Args({1, 2})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

/// The most draw calls in one frame of a bot game on the GL backend
/// (goal: at most 12).
void BM_GoalDrawCallsGL(benchmark::State& state) {
    engine::setLogCapture(false);
    int level = static_cast<int>(state.range(0));
    GameFigures f;
    for (auto _ : state) {
        bot::LocalStage stage;
        std::string error;
        GLStage gl(error);
        if (!gl.get()) {
            state.SkipWithError(("no GL: " + error).c_str());
            break;
        }
        loadShippedContent();
        f = playLevel(stage, level, 1);
    }
    state.counters["level"] = level;
    state.counters["most_draw_calls"] = f.mostDrawCalls;
    state.counters["most_draw_calls_in_play"] = f.mostDrawCallsInPlay;
    state.counters["frames"] = static_cast<double>(f.frames);
}
BENCHMARK(BM_GoalDrawCallsGL)->Arg(1)->Arg(101)->Arg(221)->Arg(280)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
