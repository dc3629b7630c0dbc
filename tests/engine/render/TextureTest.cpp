/*
 * Loads the test pictures through the texture cache and checks pixels, cached pointers and the
 * order in which answers arrive. The synchronous tests compare pointers to show that a path keeps
 * one texture; the asynchronous ones collect answers in a local vector and step frames or wait
 * until they come. The sheet tests go from a property list to named frames and on to a sprite, and
 * the parser is also run directly on text. The caches are singletons shared between tests, so the
 * fixture drops the sheet's entries before a test begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/render/PngImage.h"
#include "engine/render/PropertyList.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/SceneFixture.h"
#include "tests/engine/TestData.h"

using namespace engine;

namespace enginetest {
namespace {

class TextureTest : public SceneFixture {
protected:
    // A texture or frame left by an earlier test would answer from the cache, and the load under
    // test would not take place.
    void SetUp() override {
        SceneFixture::SetUp();
        useTestData();
        TextureCache::getInstance().removeTextureForKey("render/sheet.png");
        SpriteFrameCache::getInstance().removeSpriteFramesFromFile("render/sheet.plist");
    }
};

TEST_F(TextureTest, PngLoadsOnceByPathAndPremultiplies) {
    TextureCache& cache = TextureCache::getInstance();
    Texture2D* t = cache.addImage("render/sheet.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 32);
    EXPECT_EQ(t->getPixelsHigh(), 32);
    EXPECT_EQ(cache.addImage("render/sheet.png"), t);
    EXPECT_EQ(cache.getTextureForKey("render/sheet.png"), t);
    EXPECT_EQ(t->alphaAt(0, 0), 255);
    EXPECT_EQ(t->alphaAt(31, 31), 0);
    // Straight-alpha input comes out premultiplied.
    Texture2D* half = Texture2D::createWithStraightRGBA(1, 1, {200, 100, 50, 128});
    // 200 * 128 / 255 is 100.4 and rounds to 100. Alpha is not multiplied by itself and stays 128.
    EXPECT_EQ(half->getPixels()[0], 100);
    EXPECT_EQ(half->getPixels()[3], 128);
}

TEST(PremultiplyTest, RoundsEveryColourAndAlphaToTheNearestValue) {
    std::vector<uint8_t> px;
    // Builds the full table of 256 colours by 256 alphas, 65536 pixels, with colour x at alpha a
    // in pixel a * 256 + x. The second channel runs down from 255, so mixed-up channels would
    // show.
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned x = 0; x < 256; ++x) px.insert(px.end(), {uint8_t(x), uint8_t(255 - x), uint8_t(x), uint8_t(a)});
    // Three pixels a call take the path for the last pixels of a row too.
    std::vector<uint8_t> byThree = px;
    // 65536 is not a multiple of three, so the last call gets a single pixel; the min keeps it
    // from running past the buffer.
    for (size_t i = 0; i < byThree.size() / 4; i += 3)
        premultiplyAlpha(&byThree[i * 4], std::min<size_t>(3, byThree.size() / 4 - i));
    premultiplyAlpha(px.data(), px.size() / 4);
    EXPECT_EQ(byThree, px);
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned x = 0; x < 256; ++x) {
            const uint8_t* p = &px[(a * 256 + x) * 4];
            // Adding 127 before the integer division rounds to the nearest value: colour 1 gives
            // 254 / 255 = 0 at alpha 127 and 255 / 255 = 1 at alpha 128. There are no ties,
            // because 255 is odd.
            ASSERT_EQ(p[0], (x * a + 127) / 255) << "x " << x << " alpha " << a;
            ASSERT_EQ(p[1], ((255 - x) * a + 127) / 255) << "x " << 255 - x << " alpha " << a;
            ASSERT_EQ(p[3], a);
        }
}

// A failed load is reported by a null pointer, both from the cache and from the sprite built on
// it, so callers have to check before use.
TEST_F(TextureTest, MissingOrDamagedPictureGivesNoTexture) {
    TextureCache& cache = TextureCache::getInstance();
    EXPECT_EQ(cache.addImage("render/nothing-here.png"), nullptr);
    EXPECT_EQ(cache.addImage("render/digits.fnt"), nullptr);  // a file, but not a PNG
    EXPECT_EQ(Sprite::create("render/nothing-here.png"), nullptr);
}

TEST_F(TextureTest, RemoveUnusedKeepsTexturesStillHeld) {
    TextureCache& cache = TextureCache::getInstance();
    // This reference is what makes the sheet count as used when the cache is swept below.
    RefPtr<Texture2D> held = cache.addImage("render/sheet.png");
    cache.addTexture("test/unheld", Texture2D::createWithStraightRGBA(1, 1, {1, 2, 3, 4}));
    // A new texture is still referenced by the autorelease pool. Draining it leaves the cache as
    // the last holder of the unheld one, which the sweep can then drop.
    AutoreleasePool::getInstance().drain();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("render/sheet.png"), held.get());
    EXPECT_EQ(cache.getTextureForKey("test/unheld"), nullptr);
    // Removal by pointer drops the cache's entry even though the texture is in use; the object
    // lives on through the reference held here.
    cache.removeTexture(held.get());
    EXPECT_EQ(cache.getTextureForKey("render/sheet.png"), nullptr);
    EXPECT_EQ(held->getPixelsWide(), 32) << "the holder keeps its texture";
}

TEST_F(TextureTest, AsyncLoadAnswersOnTheMainThreadInALaterFrame) {
    TextureCache& cache = TextureCache::getInstance();
    cache.setDeterministicAsync(true);
    std::vector<Texture2D*> answers;
    std::vector<uint64_t> frameOfAnswer;
    auto record = [&](Texture2D* t) {
        answers.push_back(t);
        frameOfAnswer.push_back(Director::getInstance().getTotalFrames());
    };
    // Taken before the requests, so that the answer can be pinned to exactly the next frame, asked
    // + 1.
    uint64_t asked = Director::getInstance().getTotalFrames();
    cache.addImageAsync("render/sheet.png", record);
    cache.addImageAsync("render/missing.png", record);
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    frames(1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_NE(answers[0], nullptr);
    EXPECT_EQ(answers[0], cache.getTextureForKey("render/sheet.png"));
    EXPECT_EQ(answers[1], nullptr);
    EXPECT_EQ(frameOfAnswer[0], asked + 1);
    // A cached texture also answers in a later frame.
    cache.addImageAsync("render/sheet.png", record);
    // The count is still two right after the call, so a caller may rely on its callback not
    // running before addImageAsync returns, cached or not.
    EXPECT_EQ(answers.size(), 2u);
    frames(1);
    EXPECT_EQ(answers.size(), 3u);
}

TEST_F(TextureTest, ManyAsyncLoadsAnswerInTheOrderAsked) {
    TextureCache& cache = TextureCache::getInstance();
    cache.removeTextureForKey("render/digits.png");
    const char* paths[] = {"render/sheet.png", "render/digits.png", "render/missing.png"};
    // The second round finds the sheet and the digits cached by the first, while the missing
    // picture has no texture to reuse. Cached and failed answers must still keep their places in
    // the queue.
    for (bool deterministic : {true, false}) {
        cache.setDeterministicAsync(deterministic);
        std::vector<std::string> order;
        for (int i = 0; i < 30; ++i)
            cache.addImageAsync(paths[i % 3], [&order, i, &paths](Texture2D* t) {
                // A null answer is marked with an exclamation mark, so requests 2, 5, 8 and so on
                // read "render/missing.png!".
                order.push_back(std::string(paths[i % 3]) + (t ? "" : "!"));
            });
        // In deterministic mode one frame delivers the thirty answers. Otherwise the number of
        // frames depends on the loader's threads, so the test blocks until they are done.
        if (deterministic)
            frames(1);
        else
            cache.waitForAsyncLoads();
        ASSERT_EQ(order.size(), 30u) << "deterministic " << deterministic;
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(order[size_t(i)], std::string(paths[i % 3]) + (i % 3 == 2 ? "!" : ""));
    }
    cache.setDeterministicAsync(true);
}

TEST_F(TextureTest, SpriteSheetFramesKeepRectRotationAndTrim) {
    // This local hides the fixture's frames(n), so the test cannot step frames while the name is
    // in scope.
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("render/sheet.plist"));
    EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("render/sheet.plist"));
    SpriteFrame* red = frames.getSpriteFrameByName("red.png");
    SpriteFrame* green = frames.getSpriteFrameByName("green.png");
    SpriteFrame* blue = frames.getSpriteFrameByName("blue.png");
    ASSERT_TRUE(red && green && blue);
    // The sheet's picture is shared through the texture cache under its own path, not kept as a
    // private copy.
    EXPECT_EQ(red->getTexture(), TextureCache::getInstance().getTextureForKey("render/sheet.png"));
    EXPECT_EQ(green->getRect().origin, Vec2(16, 0));
    // The untrimmed size is kept apart from the rect, and the offset says how far the trimmed
    // picture sits from the untrimmed centre.
    EXPECT_EQ(green->getOriginalSize(), Size(20, 18));
    EXPECT_EQ(green->getOffset(), Vec2(2, -1));
    EXPECT_TRUE(blue->isRotated());
    EXPECT_EQ(blue->getRect().size, Size(8, 16));
    Sprite* s = Sprite::createWithSpriteFrameName("green.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(20, 18)) << "a trimmed frame keeps its untrimmed size";
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    frames.removeSpriteFramesFromFile("render/sheet.plist");
    EXPECT_EQ(frames.getSpriteFrameByName("red.png"), nullptr);
}

// A sheet that fails to load must leave the frames of an earlier sheet usable, so red.png is
// looked up after both failures.
TEST_F(TextureTest, BrokenOrMissingSheetIsRefusedAndKeepsWhatWasLoaded) {
    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("render/sheet.plist"));
    EXPECT_FALSE(frames.addSpriteFramesWithFile("render/broken.plist"));
    EXPECT_FALSE(frames.addSpriteFramesWithFile("render/absent.plist"));
    EXPECT_NE(frames.getSpriteFrameByName("red.png"), nullptr);
}

TEST(PropertyListTest, ReadsNestedValuesAndRejectsMalformedText) {
    PlistValue v;
    std::string error;
    ASSERT_TRUE(parsePropertyList("<plist><dict><key>a</key><integer>3</integer><key>b</key><array><real>1.5</real>"
                                  "<true/></array><key>c</key><string>{{1,2},{3,4}}</string></dict></plist>",
                                  v, error))
        << error;
    EXPECT_EQ(v.getNumber("a"), 3);
    ASSERT_NE(v.find("b"), nullptr);
    EXPECT_EQ(v.find("b")->array.size(), 2u);
    // The nested braces are flattened: "{{1,2},{3,4}}" becomes four numbers in reading order.
    EXPECT_EQ(parsePlistNumbers(v.getString("c")), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(v.getNumber("missing", 7), 7);
    // A key without a value is an error, not an empty entry.
    EXPECT_FALSE(parsePropertyList("<plist><dict><key>a</key></dict></plist>", v, error));
    EXPECT_FALSE(parsePropertyList("not xml at all <", v, error));
}

}  // namespace
}  // namespace enginetest
