// The layout reader's animated node types: armatures, skeletons, particles.

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureCache.h"
#include "engine/anim/JsonFields.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/Node.h"

namespace engine::layout {

namespace {

// Cuts at the first dot after the last slash, so "anim/hero.ExportJson" gives "hero" and
// "hero.big.json" gives "hero" too.
std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

Node* makeArmature(const json::Value& object) {
    std::string file = json::getString(object, "file");
    std::string name = json::getString(object, "armature", baseName(file));
    auto& cache = ArmatureCache::getInstance();
    // The file is read only when the name is not registered yet, so many nodes can share one
    // armature. The result is not checked here, because create() below decides by name whether
    // there is something to show.
    if (!cache.getArmatureData(name) && !file.empty()) cache.addArmatureFile(file);
    Armature* armature = Armature::create(name);
    if (!armature) return nullptr;
    int movement = json::getInt(object, "movement", -1);
    // A negative or absent index leaves the armature built but with no movement started.
    if (movement >= 0) armature->getAnimation().playWithIndex(movement);
    return armature;
}

Node* makeParticle(const json::Value& object) {
    ParticleSystem* system = ParticleSystem::create(json::getString(object, "file"));
    // Unless the layout asks for it, a finished system stays in the tree.
    if (system) system->setAutoRemoveOnFinish(json::getBool(object, "autoRemove", false));
    return system;
}

Node* makeSkeleton(const json::Value& object) {
    std::string base = json::getString(object, "file");
    // "file" is a base path without extension: "anim/dragon" loads "anim/dragon.json" and
    // "anim/dragon.atlas".
    auto* skeleton = SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas",
                                                           json::getFloat(object, "skeletonScale", 1));
    if (!skeleton) return nullptr;
    std::string animation = json::getString(object, "animation");
    // The animation goes on track 0 and loops unless the file says otherwise.
    if (!animation.empty()) skeleton->setAnimation(0, animation, json::getBool(object, "loop", true));
    return skeleton;
}

}  // namespace

// The result is nullptr both for a type not handled here and for one that could not be built, so
// the caller cannot tell the two apart.
Node* createAnimNode(const std::string& type, const json::Value& object) {
    if (type == "Armature") return makeArmature(object);
    if (type == "Particle") return makeParticle(object);
    if (type == "Skeleton") return makeSkeleton(object);
    return nullptr;
}

}  // namespace engine::layout
