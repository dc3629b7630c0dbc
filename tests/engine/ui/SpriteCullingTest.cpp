// A sprite wholly outside every view is not sent to the renderer; one that
// shows any part of itself always is, whatever moved it there.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/SceneFixture.h"

using namespace engine;

namespace enginetest {
namespace {

class SpriteCullingTest : public SceneFixture {
protected:
    Sprite* square(float x, float y) {
        std::vector<uint8_t> px(16 * 16 * 4, 255);
        Sprite* s = Sprite::createWithTexture(Texture2D::createWithStraightRGBA(16, 16, std::move(px)));
        s->setPosition(x, y);
        return s;
    }
    // Counts its draws: a branch that is skipped does not draw it.
    struct CountingSprite : Sprite {
        int draws = 0;
        void draw(Renderer& renderer, const Mat4& transform) override {
            ++draws;
            Sprite::draw(renderer, transform);
        }
    };
    CountingSprite* counted(float x, float y) {
        auto* s = new CountingSprite;
        s->autorelease();
        std::vector<uint8_t> px(16 * 16 * 4, 255);
        s->init();
        s->initWithTexture(Texture2D::createWithStraightRGBA(16, 16, std::move(px)), Rect(0, 0, 16, 16), false);
        s->setPosition(x, y);
        return s;
    }
    size_t quadsDrawn() {
        frames(1);
        return renderer_.getTrianglesLastFrame() / 2;
    }
};

TEST_F(SpriteCullingTest, OnlyWhatLiesWhollyOutsideTheViewIsLeftOut) {
    struct Case { float x, y; size_t quads; };
    const Case cases[] = {
        {400, 640, 1},    // in the middle
        {-7, 640, 1},     // one pixel column still in view
        {-9, 640, 0},     // just past the left edge
        {807, 1287, 1},   // the top right corner's last pixel
        {400, 1290, 0},   // above the top
        {400, -20, 0},    // below the bottom
    };
    for (const Case& c : cases) {
        Sprite* s = square(c.x, c.y);
        scene()->addChild(s);
        EXPECT_EQ(quadsDrawn(), c.quads) << c.x << ", " << c.y;
        s->removeFromParent();
    }
}

TEST_F(SpriteCullingTest, ParentsThatMoveScaleOrTurnBringAChildBackIntoView) {
    Node* parent = Node::create();
    scene()->addChild(parent);
    Sprite* child = square(-500, 640);
    parent->addChild(child);
    EXPECT_EQ(quadsDrawn(), 0u);
    EXPECT_EQ(quadsDrawn(), 0u);  // at rest: the kept quad is still off screen
    parent->setPosition(600, 0);
    EXPECT_EQ(quadsDrawn(), 1u);
    parent->setPosition(0, 0);
    EXPECT_EQ(quadsDrawn(), 0u);
    parent->setScale(0.1f);
    EXPECT_EQ(quadsDrawn(), 0u);  // at (-50, 64)
    parent->setPosition(100, 0);
    EXPECT_EQ(quadsDrawn(), 1u);  // at (50, 64)
    parent->setScale(1);
    parent->setPosition(400, 640);
    child->setPosition(-500, 0);
    EXPECT_EQ(quadsDrawn(), 0u);
    parent->setRotation(180);  // turns the child to (900, 640)... still out
    EXPECT_EQ(quadsDrawn(), 0u);
    parent->setRotation(90);   // to (400, 1140): in view
    EXPECT_EQ(quadsDrawn(), 1u);
}

// A branch whose pictures all lay off screen is not walked again while it
// rests; whatever in it or above it changes what it would show walks it
// again in the very next frame.
TEST_F(SpriteCullingTest, AnOffScreenBranchAtRestIsWalkedAgainOnAnyChange) {
    struct Case {
        const char* what;
        std::function<void(Node* branch, Sprite* far, Sprite* hidden)> change;
    };
    const Case cases[] = {
        {"the picture moves into view", [](Node*, Sprite* far, Sprite*) { far->setPosition(400, 640); }},
        {"the branch moves", [](Node* branch, Sprite*, Sprite*) { branch->setPosition(900, 0); }},
        {"the picture grows over the view", [](Node*, Sprite* far, Sprite*) { far->setScale(80); }},
        {"a new picture rect reaches the view", [](Node*, Sprite* far, Sprite*) { far->setTextureRect(Rect(0, 0, 1200, 16)); }},
        {"a hidden picture is shown", [](Node*, Sprite*, Sprite* hidden) { hidden->setVisible(true); }},
        {"a picture in view joins", [this](Node* branch, Sprite*, Sprite*) { branch->addChild(square(400, 640)); }},
    };
    for (const Case& c : cases) {
        Node* holder = Node::create();
        scene()->addChild(holder);
        Node* branch = Node::create();
        holder->addChild(branch);
        CountingSprite* far = counted(-500, 640);
        branch->addChild(far);
        Sprite* hidden = square(400, 640);
        hidden->setVisible(false);
        branch->addChild(hidden);
        EXPECT_EQ(quadsDrawn(), 0u) << c.what;
        const int walked = far->draws;
        EXPECT_EQ(quadsDrawn(), 0u) << c.what;
        EXPECT_EQ(far->draws, walked) << c.what << ": at rest the branch is left alone";
        c.change(branch, far, hidden);
        EXPECT_EQ(quadsDrawn(), 1u) << c.what;
        EXPECT_EQ(quadsDrawn(), 1u) << c.what << ": and stays drawn";
        holder->removeFromParent();
    }
}

// Asking where a node is (world space, bounding box) between a move and the
// next frame must not make that frame draw it where it was.
TEST_F(SpriteCullingTest, AMoveAskedAboutBeforeTheFrameIsStillDrawnWhereItWent) {
    struct Case {
        const char* what;
        std::function<void(Node* moved)> ask;
    };
    const Case cases[] = {
        {"convertToWorldSpace", [](Node* moved) { moved->convertToWorldSpace(Vec2()); }},
        {"getBoundingBox", [](Node* moved) { moved->getBoundingBox(); }},
        {"getNodeToParentTransform", [](Node* moved) { moved->getNodeToParentTransform(); }},
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        scene()->addChild(parent);
        Sprite* child = square(400, 640);
        parent->addChild(child);
        EXPECT_EQ(quadsDrawn(), 1u) << c.what;
        parent->setPosition(-2000, 0);
        c.ask(parent);
        EXPECT_EQ(quadsDrawn(), 0u) << c.what << ": moved off screen";
        parent->setPosition(0, 0);
        c.ask(parent);
        EXPECT_EQ(quadsDrawn(), 1u) << c.what << ": moved back";
        parent->removeFromParent();
    }
}

TEST_F(SpriteCullingTest, ACameraThatLooksElsewhereSeesWhatTheDefaultViewDoesNot) {
    Camera* camera = Camera::createPerspective(60, 800.f / 1280.f, 1, 5000);
    camera->setCameraFlag(2);
    camera->setPosition3D(Vec3(400, 3000, 1100));
    camera->lookAt(Vec3(400, 3000, 0));
    scene()->addChild(camera);
    Sprite* far = square(400, 3000);  // far above the default view
    far->setCameraMask(2);
    scene()->addChild(far);
    Sprite* near = square(400, 640);  // seen only by the default camera
    scene()->addChild(near);
    EXPECT_EQ(quadsDrawn(), 2u);
    far->setPositionZ(-2000);  // deeper: smaller, still in the middle of its view
    EXPECT_EQ(quadsDrawn(), 2u);
    far->setPositionX(4000);  // off its camera's view to the right
    EXPECT_EQ(quadsDrawn(), 1u);
}

}  // namespace
}  // namespace enginetest
