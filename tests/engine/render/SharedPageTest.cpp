// Small pictures share large textures (pages): the packer that places them,
// and what the GL backend draws from them: one draw call for pictures of
// several files, the very pixels their own textures would give, regions
// that come free when pictures die.
#include <algorithm>
#include <random>

#include "engine/render/AtlasPacker.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayerColor.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/render/GLSceneFixture.h"

using namespace engine;

namespace enginetest {
namespace {

using Slot = AtlasPacker::Slot;

// Two slots whose pictures, each grown by its border, share a pixel.
bool touch(const Slot& a, const Slot& b, int pad) {
    return a.x - pad < b.x + b.width + pad && b.x - pad < a.x + a.width + pad && a.y - pad < b.y + b.height + pad &&
           b.y - pad < a.y + a.height + pad;
}

TEST(AtlasPackerTest, PicturesAndTheirBordersNeverOverlapAndStayInThePage) {
    AtlasPacker packer(512, 384, 2);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(1, 120);
    std::vector<Slot> placed;
    int refused = 0;
    while (refused < 50) {
        Slot s;
        if (!packer.place(side(random), side(random), s)) {
            ++refused;
            continue;
        }
        EXPECT_GE(s.x, 0);
        EXPECT_GE(s.y, 0);
        EXPECT_LE(s.x + s.width, 512);
        EXPECT_LE(s.y + s.height, 384);
        for (const Slot& o : placed) ASSERT_FALSE(touch(s, o, 2)) << s.x << "," << s.y << " meets " << o.x << "," << o.y;
        placed.push_back(s);
    }
    EXPECT_EQ(packer.getUsedCount(), placed.size());
    // Once nothing fits, most of the page is in use.
    EXPECT_GT(packer.getUsedArea(), 516L * 388 * 6 / 10);
}

TEST(AtlasPackerTest, AFullPageRefusesUntilSpaceIsReleased) {
    AtlasPacker packer(64, 64, 2);
    Slot big, small;
    ASSERT_TRUE(packer.place(60, 60, big));
    EXPECT_FALSE(packer.place(8, 8, small));  // the page is full
    packer.release(big);
    EXPECT_TRUE(packer.isEmpty());
    // An empty page is whole again, and a picture as large as the page fits
    // (its border lies beyond the page's edge, where clamping stands in).
    Slot whole;
    ASSERT_TRUE(packer.place(64, 64, whole));
    EXPECT_EQ(whole.x, 0);
    EXPECT_EQ(whole.y, 0);
    EXPECT_FALSE(packer.place(1, 1, small));
}

TEST(AtlasPackerTest, ReleasedNeighboursMergeForALargerPicture) {
    AtlasPacker packer(64, 64, 1);
    // Four 31 x 31 pictures (33 x 33 with borders) fill the 66 x 66 of the
    // page and its border.
    Slot s[4];
    for (Slot& slot : s) ASSERT_TRUE(packer.place(31, 31, slot));
    Slot wide;
    EXPECT_FALSE(packer.place(64, 31, wide));
    // Free a whole row and the two halves merge into room for it.
    std::sort(std::begin(s), std::end(s), [](const Slot& a, const Slot& b) { return a.y < b.y; });
    packer.release(s[0]);
    packer.release(s[1]);
    ASSERT_TRUE(packer.place(64, 31, wide));
    EXPECT_EQ(wide.y, s[0].y);
    EXPECT_EQ(packer.getUsedCount(), 3u);
}

TEST(AtlasPackerTest, AGrownPageKeepsItsSlotsAndTakesMoreBelow) {
    AtlasPacker packer(64, 32, 2);
    Slot first, second;
    ASSERT_TRUE(packer.place(60, 28, first));
    EXPECT_FALSE(packer.place(60, 28, second));
    packer.grow(64);
    EXPECT_EQ(packer.getHeight(), 64);
    ASSERT_TRUE(packer.place(60, 28, second));
    EXPECT_FALSE(touch(first, second, 2));
    EXPECT_LE(second.y + second.height, 64);
    EXPECT_EQ(first.y, 0);
}

TEST(AtlasPackerTest, RefusesEmptyAndOversizedPictures) {
    AtlasPacker packer(64, 64, 2);
    Slot s;
    EXPECT_FALSE(packer.place(0, 10, s));
    EXPECT_FALSE(packer.place(10, -1, s));
    EXPECT_FALSE(packer.place(65, 10, s));
    EXPECT_TRUE(packer.isEmpty());
}

class SharedPageTest : public GLSceneFixture {
protected:
    GLRenderer* gl() { return dynamic_cast<GLRenderer*>(renderer_); }

    // A picture whose every pixel differs from its neighbours, edges
    // included: any bleed from a neighbour in the page, or a border that is
    // not its own edge, shows.
    static Texture2D* gradient(const std::string& key, int w, int h) {
        if (auto* t = TextureCache::getInstance().getTextureForKey(key)) return t;
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
                p[0] = uint8_t(255 * x / (w - 1));
                p[1] = uint8_t(255 * y / (h - 1));
                p[2] = uint8_t((x + y) % 2 ? 255 : 40);
                p[3] = uint8_t(x == 0 || y == h - 1 ? 128 : 255);
            }
        auto* t = Texture2D::createWithStraightRGBA(w, h, std::move(px));
        TextureCache::getInstance().addTexture(key, t);
        return t;
    }

    // The standard program's work under another program, which gives the
    // picture a texture of its own.
    static ProgramState* ownTextureProgram() {
        return ProgramState::create(ShaderProgram::createWithFragmentSource(
            "precision mediump float;\nvarying vec4 v_color;\nvarying vec2 v_texCoord;\n"
            "uniform sampler2D u_texture;\n"
            "void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; }\n"));
    }

    static int largestDifference(const FramePixels& f, int x0, int y0, int dx, int w, int h) {
        int worst = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                Color4B a = f.at(x, y), b = f.at(x + dx, y);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        return worst;
    }
};

TEST_F(SharedPageTest, PicturesOfSeveralFilesTextAndPlainColourGoOutInOneDrawCall) {
    Texture2D* red = solidTexture("page/red", 16, {255, 0, 0, 255});
    Texture2D* blue = solidTexture("page/blue", 24, {0, 0, 255, 255});
    for (int i = 0; i < 6; ++i) {
        Sprite* s = Sprite::createWithTexture(i % 2 ? red : blue);
        s->setPosition(float(60 + 80 * i), 100);
        s->setScale(3);
        scene_->addChild(s);
        Label* digits = Label::createWithBMFont("render/digits.fnt", "123");
        digits->setPosition(float(60 + 80 * i), 200);
        scene_->addChild(digits);
    }
    LayerColor* patch = LayerColor::create(Color4B(0, 255, 0, 255), 40, 40);
    patch->setPosition(700, 300);
    scene_->addChild(patch);
    FramePixels f = drawFrame();
    EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 1u);
    EXPECT_TRUE(isColor(f.at(60, 100), 0, 0, 255));
    EXPECT_TRUE(isColor(f.at(140, 100), 255, 0, 0));
    EXPECT_TRUE(isColor(f.at(720, 320), 0, 255, 0));
    EXPECT_GT(litPixels(f, 40, 190, 80, 210), 20);  // the digits show
    EXPECT_GE(red->getBackendSlot(), 0);
    EXPECT_GE(blue->getBackendSlot(), 0);
}

TEST_F(SharedPageTest, APictureInAPageDrawsTheSamePixelsAsItsOwnTexture) {
    // Enlarged and turned, edges and all: from the page on the left, from a
    // texture of its own on the right.
    for (float turn : {0.f, 30.f}) {
        Texture2D* shared = gradient("page/gradient" + std::to_string(int(turn)), 7, 5);
        Texture2D* own = gradient("page/gradient-own" + std::to_string(int(turn)), 7, 5);
        Sprite* a = Sprite::createWithTexture(shared);
        Sprite* b = Sprite::createWithTexture(own);
        b->setProgramState(ownTextureProgram());
        for (Sprite* s : {a, b}) {
            s->setScale(29.5f);
            s->setRotation(turn);
            scene_->addChild(s);
        }
        a->setPosition(200, 640);
        b->setPosition(600, 640);
        FramePixels f = drawFrame();
        ASSERT_GE(shared->getBackendSlot(), 0);
        ASSERT_EQ(own->getBackendSlot(), -1);
        EXPECT_LE(largestDifference(f, 0, 440, 400, 400, 400), 2) << "turned " << turn;
        a->removeFromParent();
        b->removeFromParent();
    }
}

TEST_F(SharedPageTest, APictureLeavesItsPageWithItsPixelsForAProgramOfItsOwn) {
    Texture2D* t = gradient("page/leaves", 9, 6);
    Sprite* s = Sprite::createWithTexture(t);
    s->setScale(20);
    s->setPosition(400, 400);
    scene_->addChild(s);
    FramePixels before = drawFrame();
    ASSERT_GE(t->getBackendSlot(), 0);
    s->setProgramState(ownTextureProgram());
    FramePixels after = drawFrame();
    EXPECT_EQ(t->getBackendSlot(), -1);
    int worst = 0;
    for (int y = 300; y < 500; ++y)
        for (int x = 300; x < 500; ++x) {
            Color4B a = before.at(x, y), b = after.at(x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_LE(worst, 2);
    EXPECT_FALSE(isBlack(after.at(400, 400)));
}

TEST_F(SharedPageTest, APageThatGrowsKeepsThePicturesItHeld) {
    Texture2D* t = gradient("page/grows", 8, 5);
    Sprite* s = Sprite::createWithTexture(t);
    s->setScale(20);
    s->setPosition(400, 400);
    s->setRotation(10);
    scene_->addChild(s);
    FramePixels before = drawFrame();
    ASSERT_GE(t->getBackendSlot(), 0);
    float scaleV = t->getPageScaleV();
    // Large pictures until the page holding it has grown.
    std::vector<RefPtr<Texture2D>> large;
    for (int i = 0; i < 24 && t->getPageScaleV() == scaleV; ++i) {
        large.emplace_back(Texture2D::createWithPremultipliedRGBA(1000, 700, std::vector<uint8_t>(1000 * 700 * 4, 255)));
        Sprite* other = Sprite::createWithTexture(large.back().get());
        other->setScale(0.05f);
        other->setPosition(700, 1200);
        scene_->addChild(other);
        drawFrame();
    }
    ASSERT_LT(t->getPageScaleV(), scaleV);
    FramePixels after = drawFrame();
    int worst = 0;
    for (int y = 250; y < 550; ++y)
        for (int x = 250; x < 550; ++x) {
            Color4B a = before.at(x, y), b = after.at(x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_LE(worst, 2);
    scene_->removeAllChildren();
}

TEST_F(SharedPageTest, TheLargestSharedPicturesDrawAndAPageLeftEmptyGoes) {
    GLRenderer* renderer = gl();
    ASSERT_NE(renderer, nullptr);
    ASSERT_GT(renderer->getPageWidth(), 0);
    // Pictures of half a page's width on each side, the largest that share.
    int w = renderer->getPageWidth() / 2, h = w;
    size_t pagesBefore = renderer->getPageCount();
    {
        RefPtr<Texture2D> first(
            Texture2D::createWithPremultipliedRGBA(w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 255)));
        RefPtr<Texture2D> second(
            Texture2D::createWithPremultipliedRGBA(w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 255)));
        for (Texture2D* t : {first.get(), second.get()}) {
            Sprite* s = Sprite::createWithTexture(t);
            s->setScale(0.1f);
            s->setPosition(400, 400);
            scene_->addChild(s);
        }
        FramePixels f = drawFrame();
        EXPECT_GE(first->getBackendSlot(), 0);
        EXPECT_GE(second->getBackendSlot(), 0);
        EXPECT_NE(renderer->getTextureName(*first), 0u);
        EXPECT_TRUE(isColor(f.at(400, 400), 255, 255, 255));
        scene_->removeAllChildren();
    }
    // The pictures die as the next frame ends (the autorelease pool lets
    // go of them); their regions come free once the frame after is out.
    drawFrame();
    drawFrame();
    EXPECT_EQ(renderer->getPageCount(), pagesBefore);
}

}  // namespace
}  // namespace enginetest
