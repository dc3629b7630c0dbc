/*
 * Builds the root node at the Director's visible size and keeps its camera list sorted by depth,
 * so whoever walks the list gets drawing order.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() {
    return createWith(new Scene, [](Scene& s) { return s.init(); });
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance().getVisibleSize());
    return true;
}

}  // namespace engine

#include <algorithm>

#include "engine/scene/Camera.h"

namespace engine {

void Scene::addCamera(Camera* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) != cameras_.end()) return;
    cameras_.push_back(camera);
    // A stable sort keeps cameras of equal depth in order of addition: adding a second camera of
    // depth 0 to depths 0, 1 places it between them.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->getDepth() < b->getDepth(); });
}

void Scene::removeCamera(Camera* camera) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), camera), cameras_.end());
}

}  // namespace engine
