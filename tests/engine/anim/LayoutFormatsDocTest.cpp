// The examples of docs/formats.md are read by the readers they document, so
// the documentation and the code cannot drift apart unnoticed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ArmatureData.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/Timeline.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

// One fenced example: the word after the opening fence, empty if there is none, and the lines
// between the fences with their last newline.
struct Block {
    std::string language;
    std::string text;
};

// Cuts the document into its fenced blocks, in order. For "```json\n{}\n```" the line ends at 7
// and the closing fence is found at 10, which gives "json" and "{}\n". An unreadable document
// gives an empty list, which the size check in the test catches.
std::vector<Block> codeBlocks() {
    auto doc = FileUtils::readWholeFile(std::string(BUBBLE_SOURCE_DIR) + "/docs/formats.md");
    std::vector<Block> blocks;
    if (!doc) return blocks;
    size_t pos = 0;
    while ((pos = doc->find("```", pos)) != std::string::npos) {
        size_t lineEnd = doc->find('\n', pos);
        // The search starts on the newline that ends the opening line, so an empty block closes at
        // once.
        size_t close = doc->find("\n```", lineEnd);
        // A fence that is never closed ends the scan, and the blocks found so far are kept.
        if (lineEnd == std::string::npos || close == std::string::npos) break;
        blocks.push_back({doc->substr(pos + 3, lineEnd - pos - 3), doc->substr(lineEnd + 1, close - lineEnd)});
        // Steps over the closing fence, which would otherwise be taken for the next opening one.
        pos = close + 4;
    }
    return blocks;
}

// Returns a pointer into the given vector, so the vector must outlive it unchanged. The language
// has to match exactly, while the marker may stand anywhere in the text.
const Block* find(const std::vector<Block>& blocks, const std::string& language, const std::string& marker,
                  int skip = 0) {
    for (const Block& b : blocks) {
        // The count drops only on a match, because && stops before it otherwise. With skip at 1
        // the first match lowers it to 0 and the second is returned.
        if (b.language == language && b.text.find(marker) != std::string::npos && skip-- == 0) return &b;
    }
    return nullptr;
}

}  // namespace

TEST(LayoutFormatsDocTest, ExamplesAreReadByTheReaders) {
    auto blocks = codeBlocks();
    ASSERT_GT(blocks.size(), 10u);

    // The full layout example (the second complete layout in the text).
    const Block* layout = find(blocks, "json", "\"Panel_1/Sprite_2/Button_3\"");
    ASSERT_NE(layout, nullptr);
    // The tree is not added to a scene, so this reference is what holds it during the checks.
    RefPtr<Node> root = LayoutReader::createNodeFromString(layout->text, "formats.md layout");
    ASSERT_TRUE(root);
    Node* panel = root->getChildByName("Panel_1");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getChildByName("Sprite_2"), nullptr);
    EXPECT_NE(panel->getChildByName("Sprite_2")->getChildByName("BitmapFontLabel_1"), nullptr);
    // The same text is read a second time, since the node tree and its timeline come from separate
    // calls.
    RefPtr<Timeline> timeline = LayoutReader::createTimelineFromString(layout->text, "formats.md layout");
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->getDuration(), 140);
    EXPECT_TRUE(timeline->hasAnimation("close"));
    EXPECT_EQ(timeline->getData().tracks.size(), 3u);

    const Block* armature = find(blocks, "json", "\"bubble.armature\"");
    ASSERT_NE(armature, nullptr);
    auto armatureData = ArmatureData::parse(armature->text, "jichuxiao");
    ASSERT_NE(armatureData, nullptr);
    ASSERT_EQ(armatureData->movements.size(), 2u);
    EXPECT_EQ(armatureData->movements[0].events.front().name, "chuxian");
    EXPECT_TRUE(armatureData->movements[1].loop);

    const Block* skeleton = find(blocks, "json", "\"bubble.skeleton\"");
    // The atlas example has no language after its fence, hence the empty string.
    const Block* atlas = find(blocks, "", "songshu_body");
    ASSERT_NE(skeleton, nullptr);
    ASSERT_NE(atlas, nullptr);
    auto skeletonData = SkeletonData::parse(skeleton->text, atlas->text, "Animations/songshu/skeleton.atlas", "doc");
    ASSERT_NE(skeletonData, nullptr);
    EXPECT_NE(skeletonData->findAnimation("daiji"), nullptr);
    EXPECT_NE(skeletonData->findAnimation("ku"), nullptr);
    // Asserted before at() is used below, which would throw for a missing region.
    ASSERT_EQ(skeletonData->regions.count("songshu_head"), 1u);
    EXPECT_EQ(skeletonData->regions.at("songshu_head").rect.origin, Vec2(114, 2));

    const Block* particle = find(blocks, "xml", "finishColorAlpha");
    ASSERT_NE(particle, nullptr);
    auto config = ParticleConfig::parse(particle->text, "Plists/example.plist");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->maxParticles, 30);
    EXPECT_FLOAT_EQ(config->gravity.y, -400);
    EXPECT_EQ(config->blend, BlendMode::Additive);
}
