/*
 * Fills the shared texture and armature caches from the loading screen's own name lists, so a name
 * added there is loaded here too, then loads the level content.
 */
#include "bench/ShippedContent.h"

#include <string>

#include "app/LevelContent.h"
#include "app/LoadingScene.h"
#include "engine/anim/ArmatureCache.h"
#include "engine/render/TextureCache.h"

namespace benchcontent {

void loadShippedContent() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    for (const char* image : LoadingScene::imageNames) engine::TextureCache::getInstance().addImage(image);
    // These names carry no extension, unlike the image names: an entry "x" is loaded as
    // "x.ExportJson".
    for (const char* name : LoadingScene::cocoAniNames)
        engine::ArmatureCache::getInstance().addArmatureFile(std::string(name) + ".ExportJson");
    LevelContent::loadLevelContentNow();
}

}  // namespace benchcontent
