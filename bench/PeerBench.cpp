// Our engine beside a peer: the same two scenes drawn by our GL backend and
// by SFML 2.5's sprite path, in one benchmark run. Scene 1: 1,000 sprites of
// one 256 x 256 sheet, all turning, plus 50 labels. Scene 2: 5,000 sprites
// of that sheet that move every frame. Reported per frame: main-thread CPU
// time (up to the GL finishing the frame), draw calls, and our time over
// SFML's. SFML needs an X display (xvfb-run gives one); it draws in a fresh
// process of this binary, so its GL context and ours never meet.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>

#include "bench/CpuClock.h"
#include "engine/actions/Actions.h"
#include "engine/render/RenderBackends.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace {

constexpr int kWidth = 800, kHeight = 1280;
constexpr int kFrames = 300;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using benchclock::threadCpuSeconds;

// The sheet both engines draw from: 16 coloured 64 x 64 balls.
std::vector<uint8_t> sheetPixels() {
    std::vector<uint8_t> px(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            int cell = (y / 64) * 4 + x / 64;
            int dx = x % 64 - 32, dy = y % 64 - 32;
            uint8_t* p = &px[size_t(y * 256 + x) * 4];
            p[0] = uint8_t(40 + cell * 13);
            p[1] = uint8_t(200 - cell * 9);
            p[2] = uint8_t(90 + cell * 7);
            p[3] = dx * dx + dy * dy < 30 * 30 ? 255 : 0;
        }
    return px;
}

float spriteX(int i) { return float(20 + (i * 37) % 760); }
float spriteY(int i) { return float(20 + (i * 53) % 1240); }
// The moving scene's path: 20 points right and back every second.
float sway(int frame, int i) { return 20.f * std::sin(float(frame + i) * 0.105f); }

struct Figures {
    double cpuMsPerFrame = 0;
    double drawCalls = 0;
    double kernelMsPerFrame = 0;  // the part of the CPU time spent in the kernel
};

// Kernel CPU time of the calling thread: waking the driver's threads and
// faulting in memory the driver takes anew land here.
double threadKernelSeconds() {
    rusage r{};
    getrusage(RUSAGE_THREAD, &r);
    return static_cast<double>(r.ru_stime.tv_sec) + static_cast<double>(r.ru_stime.tv_usec) * 1e-6;
}

Figures gOurs[2], gPeer[2];

// --- ours ----------------------------------------------------------------------

engine::Renderer* ourRenderer() {
    static std::string error;
    static std::unique_ptr<engine::Renderer> renderer = engine::createOffscreenGLRenderer(kWidth, kHeight, error);
    return renderer.get();
}

Figures runOurs(int scene) {
    using namespace engine;
    Figures f;
    Renderer* renderer = ourRenderer();
    if (!renderer) return f;
    if (!SpriteFrameCache::getInstance().getSpriteFrameByName("peer/ball0.png")) {
        Texture2D* sheet = Texture2D::createWithStraightRGBA(256, 256, sheetPixels());
        for (int i = 0; i < 16; ++i)
            SpriteFrameCache::getInstance().addSpriteFrame(
                SpriteFrame::create(sheet, Rect(float(i % 4 * 64), float(i / 4 * 64), 64, 64)),
                "peer/ball" + std::to_string(i) + ".png");
    }
    Director& director = Director::getInstance();
    director.setRenderer(renderer);
    director.setFrameSize(Size(kWidth, kHeight));
    Scene* root = Scene::create();
    director.runWithScene(root);
    director.applyPendingScene();
    const int count = scene == 0 ? 1000 : 5000;
    std::vector<Sprite*> sprites;
    for (int i = 0; i < count; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName("peer/ball" + std::to_string(i % 16) + ".png");
        s->setPosition(spriteX(i), spriteY(i));
        s->setScale(scene == 0 ? 0.6f : 0.25f);
        root->addChild(s);
        sprites.push_back(s);
        if (scene == 1)
            s->runAction(RepeatForever::create(Sequence::create({
                MoveBy::create(0.5f, Vec2(20, 0)),
                MoveBy::create(0.5f, Vec2(-20, 0)),
            })));
    }
    if (scene == 0)
        for (int i = 0; i < 50; ++i) {
            Label* l = Label::createWithTTF("Score " + std::to_string(i * 1234), kFont, 24);
            l->setPosition(float(100 + (i % 5) * 150), float(40 + (i / 5) * 120));
            root->addChild(l, 10);
        }
    director.mainLoop(1.0f / 60);
    renderer->finish();
    double k0 = threadKernelSeconds();
    double t0 = threadCpuSeconds();
    for (int frame = 0; frame < kFrames; ++frame) {
        if (scene == 0)
            for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->setRotation(float((frame + int(i)) % 360));
        director.mainLoop(1.0f / 60);
        renderer->finish();
    }
    f.cpuMsPerFrame = (threadCpuSeconds() - t0) * 1e3 / kFrames;
    f.kernelMsPerFrame = (threadKernelSeconds() - k0) * 1e3 / kFrames;
    f.drawCalls = renderer->getDrawCallsLastFrame();
    director.end();
    director.setRenderer(nullptr);
    return f;
}

// --- SFML ----------------------------------------------------------------------------

// Every drawable is one draw call in SFML 2.5's sprite path.
Figures drawWithSFML(int scene) {
    Figures f;
    sf::RenderTexture target;
    if (!target.create(kWidth, kHeight)) return f;
    std::vector<uint8_t> px = sheetPixels();
    sf::Image image;
    image.create(256, 256, px.data());
    sf::Texture sheet;
    sheet.loadFromImage(image);
    sf::Font font;
    if (!font.loadFromFile(kFont)) return f;
    const int count = scene == 0 ? 1000 : 5000;
    std::vector<sf::Sprite> sprites(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        sf::Sprite& s = sprites[static_cast<size_t>(i)];
        s.setTexture(sheet);
        s.setTextureRect(sf::IntRect(i % 16 % 4 * 64, i % 16 / 4 * 64, 64, 64));
        s.setOrigin(32, 32);
        s.setScale(scene == 0 ? 0.6f : 0.25f, scene == 0 ? 0.6f : 0.25f);
        s.setPosition(spriteX(i), float(kHeight) - spriteY(i));
    }
    std::vector<sf::Text> labels;
    if (scene == 0)
        for (int i = 0; i < 50; ++i) {
            labels.emplace_back("Score " + std::to_string(i * 1234), font, 24);
            labels.back().setPosition(float(100 + (i % 5) * 150), float(kHeight - (40 + (i / 5) * 120)));
        }
    auto frame = [&](int n) {
        target.clear(sf::Color::Black);
        for (int i = 0; i < count; ++i) {
            sf::Sprite& s = sprites[static_cast<size_t>(i)];
            if (scene == 0) s.setRotation(float((n + i) % 360));
            else s.setPosition(spriteX(i) + sway(n, i), float(kHeight) - spriteY(i));
            target.draw(s);
        }
        for (const sf::Text& t : labels) target.draw(t);
        target.display();
        glFinish();
    };
    frame(0);
    double k0 = threadKernelSeconds();
    double t0 = threadCpuSeconds();
    for (int n = 1; n <= kFrames; ++n) frame(n);
    f.cpuMsPerFrame = (threadCpuSeconds() - t0) * 1e3 / kFrames;
    f.kernelMsPerFrame = (threadKernelSeconds() - k0) * 1e3 / kFrames;
    f.drawCalls = count + static_cast<double>(labels.size());
    return f;
}

constexpr const char* kPeerSceneVariable = "BUBBLE_BENCH_SFML_SCENE";

// The benchmark binary started again with the scene in the environment
// draws with SFML and prints its figures: a fresh process, so SFML's GL
// context never shares a thread, or a fork's copied locks, with ours.
const int gPeerChild = [] {
    const char* scene = std::getenv(kPeerSceneVariable);
    if (!scene) return 0;
    Figures f = drawWithSFML(std::atoi(scene));
    std::printf("%.6f %.0f %.6f\n", f.cpuMsPerFrame, f.drawCalls, f.kernelMsPerFrame);
    std::fflush(stdout);
    _exit(f.cpuMsPerFrame > 0 ? 0 : 1);
}();

bool runPeer(int scene, Figures& out, std::string& error) {
    if (!std::getenv("DISPLAY")) {
        error = "SFML needs an X display: run the benchmarks under xvfb-run";
        return false;
    }
    std::string command = std::string(kPeerSceneVariable) + "=" + std::to_string(scene) + " /proc/" +
                          std::to_string(getpid()) + "/exe 2>/dev/null";
    FILE* child = popen(command.c_str(), "r");
    if (!child) {
        error = "cannot start the SFML run";
        return false;
    }
    int got = std::fscanf(child, "%lf %lf %lf", &out.cpuMsPerFrame, &out.drawCalls, &out.kernelMsPerFrame);
    int status = pclose(child);
    if (got != 3 || status != 0 || out.cpuMsPerFrame <= 0) {
        error = "SFML could not draw (no GL context for it?)";
        return false;
    }
    return true;
}

// --- the benchmarks --------------------------------------------------------------------

const char* sceneName(int scene) { return scene == 0 ? "1000_sprites_50_labels" : "5000_moving_sprites"; }

void BM_PeerOurs(benchmark::State& state) {
    int scene = static_cast<int>(state.range(0));
    for (auto _ : state) {
        gOurs[scene] = runOurs(scene);
        if (gOurs[scene].cpuMsPerFrame <= 0) {
            state.SkipWithError("no GL context");
            return;
        }
        state.SetIterationTime(gOurs[scene].cpuMsPerFrame / 1e3);
    }
    state.SetLabel(sceneName(scene));
    state.counters["cpu_ms_per_frame"] = gOurs[scene].cpuMsPerFrame;
    state.counters["kernel_ms_per_frame"] = gOurs[scene].kernelMsPerFrame;
    state.counters["draw_calls"] = gOurs[scene].drawCalls;
}

void BM_PeerSFML(benchmark::State& state) {
    int scene = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::string error;
        if (!runPeer(scene, gPeer[scene], error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(gPeer[scene].cpuMsPerFrame / 1e3);
    }
    state.SetLabel(sceneName(scene));
    state.counters["cpu_ms_per_frame"] = gPeer[scene].cpuMsPerFrame;
    state.counters["kernel_ms_per_frame"] = gPeer[scene].kernelMsPerFrame;
    state.counters["draw_calls"] = gPeer[scene].drawCalls;
    if (gOurs[scene].cpuMsPerFrame > 0)
        state.counters["sfml_over_ours"] = gPeer[scene].cpuMsPerFrame / gOurs[scene].cpuMsPerFrame;
}

// Ours first, for both scenes; then SFML, which reads our figures for the
// ratio (goal: SFML's time at least twice ours).
BENCHMARK(BM_PeerOurs)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerSFML)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
