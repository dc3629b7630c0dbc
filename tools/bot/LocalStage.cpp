/*
 * Hosts real levels without drawing them, by wiring the engine's singletons to a null renderer and
 * a throwaway store. The constructor sets up content, store and director; after that guides and
 * boosters can be written to the store, a level entered, and frame called for each step of play.
 * Because the director, store and pools are shared by the whole process, only one stage should
 * exist at a time. Leaving a level clears what it left in those singletons, and the destructor
 * does so before taking the rest down.
 */
#include "tools/bot/LocalStage.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "app/LevelContent.h"
#include "board/BubbleClear.h"
#include "board/LevelFiles.h"
#include "board/GameScene.h"
#include "level_ui/GuidePages.h"
#include "cells/AnimationPool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace bot {

LocalStage::LocalStage(std::vector<std::string> contentRoots)
    : renderer_(std::make_unique<engine::NullRenderer>()) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.resetRoots();
    for (const std::string& root : contentRoots) files.addContentRoot(root);
    // In memory where the machine has a memory file system: the store's
    // writes are made durable, which on a disk costs each run a wait.
    std::error_code ec;
    std::filesystem::path where = std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                                      ? std::filesystem::path("/dev/shm")
                                      : std::filesystem::temp_directory_path();
    std::string pattern = (where / "bubble-bot-XXXXXX").string();
    // mkdtemp writes the final name over the X's in pattern. If it fails, storeDir_ stays empty,
    // no store is opened here and the destructor has no folder to remove.
    if (mkdtemp(pattern.data())) {
        storeDir_ = pattern;
        engine::KeyValueStore::getInstance().open(storeDir_ + "/store.db");
    }
    engine::Director& director = engine::Director::getInstance();
    // The director gets a plain pointer while renderer_ keeps ownership, so the destructor has to
    // detach it before the member is freed.
    director.setRenderer(renderer_.get());
    director.setFrameSize(engine::Size(800, 1280));
}

void LocalStage::loadSharedContent(const std::vector<std::string>& contentRoots, const std::vector<int>& levels) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.resetRoots();
    for (const std::string& root : contentRoots) files.addContentRoot(root);
    // One level of each section: the sections differ only in their background.
    std::set<int> sections;
    for (int level : levels)
        if (level >= 1 && sections.insert((level - 1) / 40).second) LevelContent::queueLevelPictures(level);
    LevelContent::queuePlayPictures();
    // The level files are parsed once and kept: parsed here, every child
    // finds them parsed.
    if (!levels.empty()) {
        bool found = false;
        LevelFiles::readLayouts(levels.front());
        LevelFiles::readSpecials(levels.front());
        LevelFiles::readStarScores(levels.front());
        LevelFiles::readPreset(levels.front(), found);
    }
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    // Waits before stopping, so that the queued pictures are decoded by the time the workers end.
    // A fork copies only the calling thread, so workers still running would be absent in the
    // child.
    textures.waitForAsyncLoads();
    textures.stopWorkers();
}

LocalStage::~LocalStage() {
    // Leaving runs one more frame, so it must come while the director still has its renderer and
    // the store is open.
    leave();
    engine::Director& director = engine::Director::getInstance();
    director.end();
    if (director.getRenderer() == renderer_.get()) director.setRenderer(nullptr);
    // Closed before its folder is deleted below.
    engine::KeyValueStore::getInstance().close();
    if (!storeDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(storeDir_, ignored);
    }
}

void LocalStage::stockBoosters(int each) {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // The same keys LevelBot reads to decide whether a booster is in stock.
    for (const char* key : {"PROP_COLOR", "PROP_BOMB", "PROP_VINE"}) store.setIntegerForKey(key, each);
    // The bottom bar and the bomb and vine slots open once their tutorial
    // pages have been seen; a player who owns boosters has seen them.
    for (const char* guide : {"guide6", "guide12", "guide17"}) store.setBoolForKey(guide, false);
}

void LocalStage::skipGuides() {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    // Covers seven sections of 40 levels; a level without a page of its own yields null and is
    // passed over.
    for (int level = 1; level <= 280; ++level)
        if (const Guides::Guide* guide = Guides::forLevel(level)) store.setBoolForKey(guide->flag, false);
    for (int type : {GUIDE_POWER_BOMB, GUIDE_MOVE})
        if (const Guides::Guide* guide = Guides::firstTime(type)) store.setBoolForKey(guide->flag, false);
}

void LocalStage::enterLevel(int level, uint32_t seed) {
    // Seeded before the scene is created, so draws made while the level is being built also follow
    // from the seed.
    engine::seedRandom(seed);
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = GameScene::createScene(level);
    if (director.getRunningScene()) director.replaceScene(scene);
    else director.runWithScene(scene);
    director.applyPendingScene();
}

// The fixed step matches the 60 frames per second by which LevelBot turns frames into virtual
// seconds, however fast the calls come.
void LocalStage::frame() { engine::Director::getInstance().mainLoop(1.f / 60.f); }

void LocalStage::leave() {
    engine::Director& director = engine::Director::getInstance();
    if (!director.getRunningScene()) return;
    // An empty scene takes the level's place, so the director still has a running scene afterwards
    // and the next enterLevel goes through replaceScene.
    director.replaceScene(engine::Scene::create());
    director.applyPendingScene();
    director.mainLoop(1.f / 60.f);
    engine::AutoreleasePool::getInstance().drain();
    // Comes last, once the level's scene has been replaced and the autorelease pool drained; the
    // bot finds its running board through this pool.
    AnimationPool::getInstance()->releaseAll();
}

}  // namespace bot
