// Every generated layout, armature, skeleton, particle file, sprite sheet
// and bitmap font loads through the engine's own readers without a single
// complaint in the log: the generator and the readers speak one format.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureCache.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/Timeline.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/LabelFont.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Content paths under the built tree whose name ends with `suffix`.
std::vector<std::string> builtFiles(const std::string& suffix)
{
    std::vector<std::string> out;
    const fs::path root = BUBBLE_CONTENT;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        // generic_string writes forward slashes on any platform, which the '/' search in the
        // armature test depends on.
        std::string rel = fs::relative(e.path(), root).generic_string();
        // The name must be strictly longer than the suffix, so the subtraction below cannot wrap
        // and a bare ".csb" at the root is skipped.
        if (e.is_regular_file() && rel.size() > suffix.size() &&
            rel.compare(rel.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(rel);
    }
    // Directory iteration has no fixed order; sorting makes each run load the files in the same
    // sequence, so a failure that depends on an earlier load repeats.
    std::sort(out.begin(), out.end());
    return out;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines)
        s += "  " + l + "\n";
    return s;
}

struct BuiltContent : ::testing::Test {
    animtest::RunningScene running;
    // Drops whatever was logged before the test body, including lines from building the scene,
    // since the fixture's members are constructed before SetUp runs.
    void SetUp() override { takeLogLines(); }
    void expectQuietLog()
    {
        std::vector<std::string> lines = takeLogLines();
        EXPECT_TRUE(lines.empty()) << "the engine complained:\n" << joined(lines);
    }
};

} // namespace

TEST_F(BuiltContent, EveryLayoutAndTimelineLoadsQuietly)
{
    // The quiet-log check below is only worth something if a complaint shows.
    Node* broken = LayoutReader::createNodeFromString(
        R"({"type": "bubble.layout", "root": {"type": "Sprite", "image": {"file": "no/such.png"}}})", "broken.csb");
    if (broken)
        running.scene().addChild(broken);
    // Taking the lines here also removes the deliberate complaint, which would otherwise fail
    // expectQuietLog at the end.
    EXPECT_FALSE(takeLogLines().empty());
    if (broken)
        broken->removeFromParent();

    std::vector<std::string> layouts = builtFiles(".csb");
    // With an empty or half-built tree the loop would have little to check and still pass, so at
    // least 61 layouts are required.
    ASSERT_GT(layouts.size(), 60u);
    for (const auto& path : layouts) {
        Node* root = LayoutReader::createNode(path);
        EXPECT_NE(root, nullptr) << path;
        // One unreadable layout is recorded and skipped, so the remaining files still get their
        // turn.
        if (!root)
            continue;
        running.scene().addChild(root);
        Timeline* timeline = LayoutReader::createTimeline(path);
        EXPECT_NE(timeline, nullptr) << path;
        running.frames(1);
        root->removeFromParent();
    }
    expectQuietLog();
}

TEST_F(BuiltContent, EveryArmatureRegistersAndPlaysEachMovement)
{
    std::vector<std::string> files = builtFiles(".ExportJson");
    ASSERT_GE(files.size(), 28u);
    for (const auto& path : files) {
        ASSERT_TRUE(ArmatureCache::getInstance().addArmatureFile(path)) << path;
        // Armature::create is given the bare file name: "a/b/hero.ExportJson" becomes "hero".
        // Without a slash, rfind gives npos, and npos + 1 wraps to 0, keeping the whole name.
        std::string name = path.substr(path.rfind('/') + 1);
        name = name.substr(0, name.size() - std::string(".ExportJson").size());
        Armature* armature = Armature::create(name);
        ASSERT_NE(armature, nullptr) << name;
        running.scene().addChild(armature);
        for (int m = 0; m < armature->getAnimation().getMovementCount(); ++m) {
            armature->getAnimation().playWithIndex(m);
            // Each movement is stepped three frames whatever its length.
            running.frames(3);
        }
        armature->removeFromParent();
    }
    expectQuietLog();
}

TEST_F(BuiltContent, EverySkeletonParticleSheetAndFontLoadsQuietly)
{
    for (const auto& json : builtFiles(".json")) {
        // Five is the length of ".json": "x/hero.json" is loaded with "x/hero.atlas" beside it.
        // Any .json file in the tree is therefore taken for a skeleton.
        std::string base = json.substr(0, json.size() - 5);
        EXPECT_NE(SkeletonData::load(json, base + ".atlas"), nullptr) << json;
    }
    for (const auto& plist : builtFiles(".plist")) {
        // Sprite sheets have a picture of the same name; particle lists do not.
        std::string png = plist.substr(0, plist.size() - 6) + ".png";
        // The picture alone decides the reader, so a particle file that shares its base name with
        // a .png would be loaded as a sprite sheet.
        if (fs::exists(fs::path(BUBBLE_CONTENT) / png))
            EXPECT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist)) << plist;
        else
            EXPECT_NE(ParticleConfig::load(plist), nullptr) << plist;
    }
    for (const auto& fnt : builtFiles(".fnt"))
        EXPECT_NE(BMFontData::load(fnt), nullptr) << fnt;
    expectQuietLog();
}
