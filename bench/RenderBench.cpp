// Frame time through the GL backend on whatever GL this machine has (Mesa's
// software renderer here): a screen of 1,000 sprites from one sheet plus 50
// labels, and the draw calls per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/render/PngImage.h"
#include "engine/render/RenderBackends.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {

// Both the offscreen target and the director's frame use this size. Sprite positions span 20 to
// 779 across and 20 to 1259 up, so every centre lies inside it.
constexpr int kWidth = 800, kHeight = 1280;

// The renderer is created on the first call and shared by all benchmarks here; callers borrow the
// pointer and must not delete it. A failed creation is remembered as well: later calls don't
// retry, they print the message again and return null, which callers turn into a skipped
// benchmark.
Renderer* glRenderer() {
    static std::string error;
    static std::unique_ptr<Renderer> renderer = createOffscreenGLRenderer(kWidth, kHeight, error);
    if (!renderer) std::fprintf(stderr, "RenderBench: no GL context: %s\n", error.c_str());
    return renderer.get();
}

// A 256 x 256 sheet of 16 coloured 64 x 64 balls, registered as frames.
void makeSheet() {
    // Google Benchmark may call a benchmark function several times while it settles the iteration
    // count, and the frame cache outlives each call. Ball 0 stands for the whole set, since all 16
    // are registered together.
    if (SpriteFrameCache::getInstance().getSpriteFrameByName("bench/ball0.png")) return;
    std::vector<uint8_t> px(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Cells count left to right, then down: pixel (70, 130) is in cell 2 * 4 + 1 = 9,
            // coloured 157, 119, 153. Cell 15 gives 235, 65, 195, so no channel leaves the byte
            // range.
            int cell = (y / 64) * 4 + x / 64;
            int dx = x % 64 - 32, dy = y % 64 - 32;
            bool inside = dx * dx + dy * dy < 30 * 30;
            uint8_t* p = &px[size_t(y * 256 + x) * 4];
            p[0] = uint8_t(40 + cell * 13);
            p[1] = uint8_t(200 - cell * 9);
            p[2] = uint8_t(90 + cell * 7);
            p[3] = inside ? 255 : 0;
        }
    Texture2D* sheet = Texture2D::createWithStraightRGBA(256, 256, std::move(px));
    // Frame i must cover the cell painted with the same number: ball 9 starts at x = 64, y = 128.
    for (int i = 0; i < 16; ++i)
        SpriteFrameCache::getInstance().addSpriteFrame(
            SpriteFrame::create(sheet, Rect(float(i % 4 * 64), float(i / 4 * 64), 64, 64)),
            "bench/ball" + std::to_string(i) + ".png");
}

// A bitmap font of the ten digits in a temporary content root.
std::string makeDigitsFont() {
    // The directory name doubles as the "already made" flag, so the font is written and its
    // content root added once per process.
    static std::string dir;
    if (!dir.empty()) return "benchfont/digits.fnt";
    char pattern[] = "/tmp/bubble_bench_XXXXXX";
    dir = mkdtemp(pattern);
    std::string fontDir = dir + "/benchfont";
    std::error_code ec;
    std::filesystem::create_directories(fontDir, ec);
    std::vector<uint8_t> px(128 * 32 * 4, 0);
    // Each digit is the same solid white block, 10 wide and 24 high, in a 12-pixel step. The rows
    // and step must agree with the y, height and x values written to the .fnt text below.
    for (int y = 4; y < 28; ++y)
        for (int x = 0; x < 120; ++x)
            if (x % 12 < 10) std::fill_n(&px[size_t(y * 128 + x) * 4], 4, uint8_t(255));
    std::string err;
    writePng(fontDir + "/digits.png", 128, 32, px.data(), err);
    std::string fnt = "info face=\"Digits\" size=24\ncommon lineHeight=32 base=26 scaleW=128 scaleH=32 pages=1\n"
                      "page id=0 file=\"digits.png\"\n";
    // Character ids are ASCII codes, so digit 7 gets id 55 and x = 84.
    for (int i = 0; i < 10; ++i)
        fnt += "char id=" + std::to_string(48 + i) + " x=" + std::to_string(i * 12) +
               " y=4 width=10 height=24 xoffset=0 yoffset=4 xadvance=12 page=0\n";
    FileUtils::writeWholeFile(fontDir + "/digits.fnt", fnt);
    FileUtils::getInstance().addContentRoot(dir);
    return "benchfont/digits.fnt";
}

// Builds the whole screen before the timed loop, so only the rotations, the director's frame and
// the GL finish are measured.
void runScreen(benchmark::State& state, bool trueTypeLabels) {
    Renderer* renderer = glRenderer();
    if (!renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    makeSheet();
    std::string font = makeDigitsFont();
    Director& director = Director::getInstance();
    director.setRenderer(renderer);
    director.setFrameSize(Size(kWidth, kHeight));
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    director.applyPendingScene();
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 1000; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName("bench/ball" + std::to_string(i % 16) + ".png");
        // A fixed scatter that repeats on every run: sprite 100 lands at (680, 360).
        s->setPosition(float(20 + (i * 37) % 760), float(20 + (i * 53) % 1240));
        s->setScale(0.6f);
        scene->addChild(s);
        sprites.push_back(s);
    }
    for (int i = 0; i < 50; ++i) {
        // The bitmap font has digits only, hence no "Score " prefix there. The largest number, 49
        // * 1234567 = 60493783, still fits an int.
        Label* l = trueTypeLabels
                       ? Label::createWithTTF("Score " + std::to_string(i * 1234),
                                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24)
                       : Label::createWithBMFont(font, std::to_string(i * 1234567));
        l->setPosition(float(100 + (i % 5) * 150), float(40 + (i / 5) * 120));
        scene->addChild(l, 10);
    }
    // One untimed frame keeps first-draw work out of the figures, and finish() completes it before
    // timing starts.
    director.mainLoop(1.0f / 60);
    renderer->finish();
    // Sprites turn one degree per frame, offset by their index: sprite 20 in frame 350 is set to
    // 370 % 360 = 10.
    int frame = 0;
    for (auto _ : state) {
        // Everything moves, so the vertices are worked out anew each frame.
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setRotation(float((frame + int(i)) % 360));
        ++frame;
        director.mainLoop(1.0f / 60);
        // Waiting inside the loop charges each frame with its own GL work instead of leaving it
        // queued for a later one.
        renderer->finish();
    }
    state.counters["draw_calls"] = renderer->getDrawCallsLastFrame();
    state.counters["sprites"] = 1000;
    state.counters["labels"] = 50;
    director.end();
    // The shared renderer outlives this run, so it is only detached; the next benchmark sets it
    // again.
    director.setRenderer(nullptr);
}

}  // namespace

static void BM_RenderSheetSpritesAndBitmapLabels(benchmark::State& state) { runScreen(state, false); }
BENCHMARK(BM_RenderSheetSpritesAndBitmapLabels)->Unit(benchmark::kMillisecond);

static void BM_RenderSheetSpritesAndTrueTypeLabels(benchmark::State& state) { runScreen(state, true); }
BENCHMARK(BM_RenderSheetSpritesAndTrueTypeLabels)->Unit(benchmark::kMillisecond);

// The sprites alone: the batching goal is about them.
static void BM_RenderSheetSpritesOnly(benchmark::State& state) {
    Renderer* renderer = glRenderer();
    if (!renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    makeSheet();
    Director& director = Director::getInstance();
    director.setRenderer(renderer);
    director.setFrameSize(Size(kWidth, kHeight));
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    director.applyPendingScene();
    for (int i = 0; i < 1000; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName("bench/ball" + std::to_string(i % 16) + ".png");
        s->setPosition(float(20 + (i * 37) % 760), float(20 + (i * 53) % 1240));
        s->setScale(0.6f);
        scene->addChild(s);
    }
    // Unlike in runScreen, the sprites stay still and no untimed frame comes first, so the first
    // iteration includes the first draw.
    for (auto _ : state) {
        director.mainLoop(1.0f / 60);
        renderer->finish();
    }
    state.counters["draw_calls"] = renderer->getDrawCallsLastFrame();
    director.end();
    director.setRenderer(nullptr);
}
BENCHMARK(BM_RenderSheetSpritesOnly)->Unit(benchmark::kMillisecond);
