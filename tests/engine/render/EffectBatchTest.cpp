// An effect batch sends a busy board in a few draw calls: effects gather by
// texture and lie over the batch's other pictures, which keep their order
// wherever they overlap, and nothing held back escapes a clip.
#include "tests/engine/render/GLSceneFixture.h"

#include "engine/ui/ClippingNode.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace enginetest {
namespace {

class EffectBatchTest : public GLSceneFixture {
protected:
    // Each colour a texture of its own (a repeating one never shares a
    // page), so the draw calls show how the batch groups by texture.
    Sprite* square(const std::string& key, Color4B colour, float x, float y, float side) {
        Texture2D* t = solidTexture(key, 8, colour);
        t->setTexParameters({TextureFilter::Linear, TextureFilter::Linear, TextureWrap::Repeat, TextureWrap::Repeat});
        Sprite* s = Sprite::createWithTexture(t);
        s->setScale(side / 8);
        s->setPosition(x, y);
        return s;
    }
};

TEST_F(EffectBatchTest, ARowOfCellsWithBurstsTakesOneDrawCallPerTexture) {
    Node* board = Node::create();
    board->setBatchesEffects(true);
    scene_->addChild(board);
    for (int i = 0; i < 10; ++i) {
        float x = 60.f + 50.f * float(i);
        board->addChild(square("batch/cell", {200, 0, 0, 255}, x, 600, 40));
        // A burst wider than its cell, over both neighbours.
        Sprite* burst = square("batch/burst", {0, 0, 200, 255}, x, 600, 70);
        burst->setDrawnAsEffect(true);
        board->addChild(burst);
    }
    FramePixels f = drawFrame();
    EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 2u);
    EXPECT_TRUE(isColor(f.at(60, 600), 0, 0, 200));  // every burst over every cell
    EXPECT_TRUE(isColor(f.at(510, 600), 0, 0, 200));

    board->setBatchesEffects(false);
    f = drawFrame();
    EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 20u);
}

TEST_F(EffectBatchTest, PicturesThatAreNotEffectsKeepTheirOrderWhereTheyOverlap) {
    Node* board = Node::create();
    board->setBatchesEffects(true);
    scene_->addChild(board);
    board->addChild(square("batch/red", {200, 0, 0, 255}, 100, 100, 40));
    board->addChild(square("batch/green", {0, 200, 0, 255}, 110, 100, 40));
    board->addChild(square("batch/red", {200, 0, 0, 255}, 120, 100, 40));  // over the green
    board->addChild(square("batch/green", {0, 200, 0, 255}, 400, 100, 40));  // apart: joins the first green
    FramePixels f = drawFrame();
    EXPECT_TRUE(isColor(f.at(85, 100), 200, 0, 0));
    EXPECT_TRUE(isColor(f.at(115, 100), 200, 0, 0));
    EXPECT_TRUE(isColor(f.at(135, 100), 200, 0, 0));
    EXPECT_TRUE(isColor(f.at(400, 100), 0, 200, 0));
    EXPECT_EQ(renderer_->getDrawCallsLastFrame(), 3u);
}

TEST_F(EffectBatchTest, AnEffectInsideAClipStaysCut) {
    Node* board = Node::create();
    board->setBatchesEffects(true);
    scene_->addChild(board);
    board->addChild(square("batch/cell", {200, 0, 0, 255}, 100, 300, 40));
    DrawNode* stencil = DrawNode::create();
    stencil->drawSolidRect({300, 300}, {340, 340}, Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(stencil);
    board->addChild(clip);
    Sprite* glow = square("batch/burst", {0, 0, 200, 255}, 320, 320, 200);
    glow->setDrawnAsEffect(true);
    clip->addChild(glow);
    board->addChild(square("batch/cell", {200, 0, 0, 255}, 600, 300, 40));
    FramePixels f = drawFrame();
    EXPECT_TRUE(isColor(f.at(320, 320), 0, 0, 200));
    EXPECT_TRUE(isBlack(f.at(360, 320)));  // inside the glow, outside the clip
    EXPECT_TRUE(isBlack(f.at(320, 280)));
    EXPECT_TRUE(isColor(f.at(100, 300), 200, 0, 0));
    EXPECT_TRUE(isColor(f.at(600, 300), 200, 0, 0));
}

}  // namespace
}  // namespace enginetest
