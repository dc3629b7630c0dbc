// What levelcheck decodes once before it forks: every picture a level's
// set-up draws, so that no run decodes one again.
#include <gtest/gtest.h>

#include "engine/render/TextureCache.h"
#include "tools/bot/LocalStage.h"

namespace {

TEST(SharedContent, ALevelsSetUpFindsEveryPictureItDrawsAlreadyDecoded) {
    // A level of the first section (the curtain), of a later one (the door)
    // and the last, with their own backgrounds.
    for (int level : {1, 41, 150, 280}) {
        bot::LocalStage::loadSharedContent({}, {level});
        engine::TextureCache& textures = engine::TextureCache::getInstance();
        size_t before = textures.getTextureCount();
        bot::LocalStage stage;
        stage.enterLevel(level, 1);
        EXPECT_EQ(textures.getTextureCount(), before) << "level " << level << " decoded pictures at set-up";
    }
}

}  // namespace
