// Cost of one frame of the engine loop on the null renderer: timers, actions
// and the scene visit, with many nodes busy at once.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace engine;

static void BM_FrameLoop5000MovingNodes(benchmark::State& state) {
    NullRenderer renderer;
    Director& director = Director::getInstance();
    director.setRenderer(&renderer);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        n->setPosition(float(i % 800), float(i / 800 * 10));
        scene->addChild(n, i % 7);
        n->runAction(RepeatForever::create(Sequence::create({
            MoveBy::create(0.5f, Vec2(20, 0)),
            ScaleTo::create(0.25f, 1.5f),
            MoveBy::create(0.5f, Vec2(-20, 0)),
            ScaleTo::create(0.25f, 1.0f),
        })));
    }
    director.mainLoop(1.0f / 60);
    for (auto _ : state) director.mainLoop(1.0f / 60);
    state.counters["nodes"] = count;
    director.end();
    director.setRenderer(nullptr);
}
BENCHMARK(BM_FrameLoop5000MovingNodes)->Arg(5000)->Unit(benchmark::kMicrosecond);
