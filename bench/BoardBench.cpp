// Level set-up and the aiming preview, on generated levels of 60 and 200 rows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "board/GameScene.h"
#include "board/GridGeometry.h"
#include "board/LineBall.h"
#include "cells/PopCell.h"
#include "cells/AnimationPool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

// Level 1 also has entries in the special-cell and score files written below; level 2 has rows
// only.
constexpr int kSetUpLevel = 1;    // 60 rows with birds, ice and specials
constexpr int kPreviewLevel = 2;  // 200 full rows

// Builds the row elements for one level. Mixed rows repeat a cycle of five patterns, so row 7
// takes pattern 2. Otherwise even rows hold 12 cells and odd rows 11, so every place in the
// staggered grid is filled.
std::string levelRows(int rows, bool mixed) {
    static const char* const kMixed[] = {"123456123456", "A23C5612345", "1234K6123S56", "12c4561N3456", "123456123456"};
    std::string text;
    for (int r = 0; r < rows; ++r) {
        std::string row = mixed ? kMixed[r % 5] : (r % 2 == 0 ? "123456123456" : "65432165432");
        text += "    <row>" + row + "</row>\n";
    }
    return text;
}

/// Writes the two bench levels into a fresh content root.
std::string writeContent() {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal. If it fails, the levels go under /tmp itself.
    char dir[] = "/tmp/bubble-bench-XXXXXX";
    std::string root = mkdtemp(dir) ? dir : "/tmp";
    std::string xml = root + "/xml";
    std::string command = "mkdir -p " + xml;
    if (std::system(command.c_str()) != 0) return root;
    engine::FileUtils::writeWholeFile(xml + "/Tindleweft.xml",
                                      "<levels>\n  <level level=\"1\" gameType=\"1\" target=\"30\">\n" +
                                          levelRows(60, true) +
                                          "  </level>\n  <level level=\"2\" gameType=\"2\" target=\"30\">\n" +
                                          levelRows(200, false) + "  </level>\n</levels>\n");
    engine::FileUtils::writeWholeFile(xml + "/levelSpecial.xml",
                                      "<s><level level=\"1\"><i row=\"3\" col=\"0\" type=\"ice\"/>"
                                      "<i row=\"8\" col=\"4\" type=\"nail\"/><i row=\"9\" col=\"4\" type=\"cloud\"/></level></s>\n");
    engine::FileUtils::writeWholeFile(xml + "/BubbleScore.xml", "<s><score level=\"1\" a=\"1\" b=\"2\" c=\"3\"/></s>\n");
    // The only entry is for level 9, so neither bench level has one here.
    engine::FileUtils::writeWholeFile(xml + "/PopDead.xml", "<s><level level=\"9\"><p>1</p></level></s>\n");
    return root;
}

// Declared first in each benchmark, as it sets up the director that enter() and the frames use.
// The renderer belongs to the stage while the director holds just a pointer to it.
struct BenchStage {
    engine::NullRenderer renderer;
    BenchStage() {
        // Static, so the files are written once per process, however often the benchmark library
        // calls the functions again to settle the iteration count.
        static const std::string root = writeContent();
        engine::FileUtils::getInstance().resetRoots();
        engine::FileUtils::getInstance().addContentRoot(root);
        engine::setLogCapture(false);
        // A fixed seed gives each stage the same random sequence, which keeps runs comparable.
        engine::seedRandom(1);
        engine::Director& d = engine::Director::getInstance();
        d.setRenderer(&renderer);
        d.setFrameSize(engine::Size(800, 1280));
    }
    // The body runs before the renderer member is destroyed, so the director lets go of it while
    // it still exists.
    ~BenchStage() {
        engine::Director::getInstance().end();
        engine::Director::getInstance().setRenderer(nullptr);
    }
    static void enter(int level) {
        engine::Director& d = engine::Director::getInstance();
        d.replaceScene(GameScene::createScene(level));
        // Applies the switch at once instead of leaving it to the next frame; the preview
        // benchmark reads the board right after enter() returns.
        d.applyPendingScene();
    }
};

/// From createScene to the end of the first frame; the start sequence's
/// timed steps come later and are not part of it.
void BM_BoardSetUp60Rows(benchmark::State& state) {
    BenchStage stage;
    engine::Director& d = engine::Director::getInstance();
    for (auto _ : state) {
        BenchStage::enter(kSetUpLevel);
        d.mainLoop(1.f / 60.f);
        // Swapping in an empty scene and running a frame on it clears the old board off the clock,
        // so the next pass times set-up alone.
        state.PauseTiming();
        d.replaceScene(engine::Scene::create());
        d.applyPendingScene();
        d.mainLoop(1.f / 60.f);
        state.ResumeTiming();
    }
    state.counters["rows"] = 60;
}
BENCHMARK(BM_BoardSetUp60Rows)->Unit(benchmark::kMillisecond);

/// One aiming preview on a board filled to 200 rows, scrolled to its lowest
/// row, for a steep aim (one bounce) and the flattest the cone allows (the
/// most bounces up the whole board).
void BM_BoardAimPreview200Rows(benchmark::State& state) {
    BenchStage stage;
    BenchStage::enter(kPreviewLevel);
    BubbleClear* board = AnimationPool::getInstance()->board;
    GridGeometry g = GridGeometry::current();
    board->cellLayer->setPositionY(g.autoMoveTarget(board->cellLayer->lowestOccupiedRow()));
    engine::Vec2 ball = board->currentBubble->getPosition();
    double degrees = static_cast<double>(state.range(0));
    // The angle is measured from straight up, hence sine for x and cosine for y. At 20 degrees the
    // touch lies about 103 right of and 282 above the ball; at 67 degrees, about 276 and 117.
    double t = degrees * M_PI / 180.0;
    engine::Vec2 touch{static_cast<float>(ball.x + 300 * std::sin(t)), static_cast<float>(ball.y + 300 * std::cos(t))};
    for (auto _ : state) benchmark::DoNotOptimize(board->getTheShootDirection(touch, ball));
    // Reads the path left by the last preview, so it has to follow the loop. A path of 4 points
    // reports 3.
    state.counters["bounces"] = static_cast<double>(board->lineBall->pathPoints.size() - 1);
}
BENCHMARK(BM_BoardAimPreview200Rows)->Arg(20)->Arg(67)->Unit(benchmark::kMicrosecond);

}  // namespace
