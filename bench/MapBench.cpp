// The level map on the null renderer: the time to build one map section
// (layout, 40 borrowed buttons, water) and the worst frame of a slide
// between two sections.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/base/KeyValueStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "progress/LevelScene.h"
#include "progress/Levels.h"
#include "progress/LevelsButton.h"
#include "progress/MapImages.h"

namespace {

/// A scratch store of its own, so a run never touches a player's progress.
struct ScratchStore {
    std::string path = (std::filesystem::temp_directory_path() / ("bubble_map_bench_" + std::to_string(getpid()) + ".db")).string();
    explicit ScratchStore(int currLevel) {
        engine::KeyValueStore::getInstance().open(path);
        engine::KeyValueStore::getInstance().setIntegerForKey("CURR_LEVEL", currLevel);
    }
    ~ScratchStore() {
        engine::KeyValueStore::getInstance().close();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    }
};

struct NullStage {
    engine::NullRenderer renderer;
    engine::Scene* scene = nullptr;
    NullStage() {
        engine::Director& director = engine::Director::getInstance();
        director.setRenderer(&renderer);
        director.setFrameSize(engine::Size(800, 1280));
        scene = engine::Scene::create();
        director.runWithScene(scene);
        director.applyPendingScene();
    }
    ~NullStage() {
        engine::Director::getInstance().end();
        engine::Director::getInstance().setRenderer(nullptr);
    }
};

}  // namespace

// One section built from its layout, with its 40 buttons bound, as the map
// does on arrival and at every move (the pictures are already cached).
static void BM_MapSectionBuild(benchmark::State& state) {
    ScratchStore store(280);
    NullStage stage;
    const int section = static_cast<int>(state.range(0));
    LevelScene* map = LevelScene::createWithType(LEVEL_TYPE_BACK, 0);
    stage.scene->addChild(map);
    engine::Node* inner = map->mapView->getInnerContainer();
    for (auto _ : state) {
        engine::Node* built = map->creatMap(section);
        inner->addChild(built);
        benchmark::DoNotOptimize(built);
        state.PauseTiming();
        inner->removeChildByTag(built->getTag() - 10);
        built->removeFromParent();
        engine::AutoreleasePool::getInstance().drain();
        state.ResumeTiming();
    }
    state.counters["section"] = section;
}
BENCHMARK(BM_MapSectionBuild)->DenseRange(1, 7)->Unit(benchmark::kMillisecond);

// The frames of a slide from section 2 down to section 1, its pictures
// preloaded as the map does before a slide:
// the frame that builds the new section and every frame of the move. The
// figure is the worst frame's CPU time.
static void BM_MapSlideWorstFrame(benchmark::State& state) {
    ScratchStore store(45);
    NullStage stage;
    engine::Director& director = engine::Director::getInstance();
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LevelScene* map = LevelScene::createWithType(LEVEL_TYPE_BACK, 0);
        stage.scene->addChild(map);
        director.mainLoop(1.0f / 60);
        state.ResumeTiming();
        map->targetIndex = map->currentIndex == 1 ? 0 : 1;
        // The map preloads every picture of the section before it slides.
        state.PauseTiming();
        for (const std::string& path : MapImages::forSection(map->targetIndex + 1))
            engine::TextureCache::getInstance().addImage(path);
        state.ResumeTiming();
        map->inTransition = true;
        double slideWorst = 0;
        for (int frame = 0; frame < 150; ++frame) {
            auto begin = std::chrono::steady_clock::now();
            if (frame == 0) map->bottomAction();
            director.mainLoop(1.0f / 60);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
            if (getenv("MAP_BENCH_FRAMES") && ms > 1) fprintf(stderr, "frame %d: %.2f ms\n", frame, ms);
            slideWorst = std::max(slideWorst, ms);
        }
        worst = std::max(worst, slideWorst);
        state.PauseTiming();
        map->removeFromParent();
        director.mainLoop(1.0f / 60);
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worst;
}
BENCHMARK(BM_MapSlideWorstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);
