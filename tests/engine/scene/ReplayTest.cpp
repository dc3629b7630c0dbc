// A subtree at rest sends again what it sent last frame without being
// walked: the renderer must get exactly what a walk would give it, after
// any change, and the walk must really be saved while nothing changes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "tests/engine/SceneFixture.h"

using namespace engine;

namespace enginetest {
namespace {

/// Keeps every draw of the last frame: its texture, blend, effect flag and
/// vertices, so two frames can be compared draw by draw.
class RecordingRenderer : public NullRenderer {
public:
    // Holds what two frames are compared on. The texture is compared by address, so trees that
    // should match must share one texture object.
    struct Draw {
        Texture2D* texture;
        BlendMode blend;
        bool effect;
        std::vector<Vertex> vertices;
        // The sizes are checked before memcmp, which would otherwise read past the end of the
        // shorter list. Vertices must match bit for bit, with no tolerance for rounding.
        bool operator==(const Draw& o) const {
            return texture == o.texture && blend == o.blend && effect == o.effect &&
                   vertices.size() == o.vertices.size() &&
                   std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(Vertex)) == 0;
        }
    };
    // Draws gather in thisFrame_ from here and reach lastFrame only in endFrame, so a test reads a
    // finished frame.
    void beginFrame(const Color4F& clear) override {
        NullRenderer::beginFrame(clear);
        thisFrame_.clear();
    }
    void endFrame() override {
        NullRenderer::endFrame();
        lastFrame = thisFrame_;
    }
    void drawTriangles(Texture2D* texture, ProgramState* state, BlendMode blend, const Vertex* vertices,
                       size_t vertexCount, const uint16_t* indices, size_t indexCount) override {
        NullRenderer::drawTriangles(texture, state, blend, vertices, vertexCount, indices, indexCount);
        // The effect flag is renderer state, not an argument, so it has to be read while the draw
        // is being made. The vertices are copied because the caller's buffer need not outlive the
        // call.
        thisFrame_.push_back({texture, blend, isDrawingEffect(), std::vector<Vertex>(vertices, vertices + vertexCount)});
    }
    std::vector<Draw> lastFrame;

private:
    std::vector<Draw> thisFrame_;
};

/// A plain node that counts its visits: a replayed subtree is not visited.
struct CountedNode : Node {
    // Only ever grows, so tests compare it with a value taken earlier rather than with a fixed
    // number.
    int visits = 0;
    void visit(Renderer& renderer, const Mat4& parentTransform, uint16_t cameraFlag) override {
        ++visits;
        Node::visit(renderer, parentTransform, cameraFlag);
    }
};

// Plain pointers into a tree that the scene holds once build() has added the group; they keep
// nothing alive themselves.
struct Tree {
    CountedNode* group;
    Node* holder;
    Sprite *a, *b, *c;
};

class ReplayTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Director::getInstance().setRenderer(&recorder_);
        std::vector<uint8_t> px(32 * 32 * 4, 200);
        // One texture serves every picture, so draws from two separately built trees carry the
        // same pointer and can compare equal.
        texture_ = RefPtr<Texture2D>(Texture2D::createWithStraightRGBA(32, 32, std::move(px)));
    }
    // Shows a 16 x 16 corner of the 32 x 32 texture, which leaves room for a case to switch to
    // another part.
    Sprite* picture(float x, float y) {
        Sprite* s = Sprite::createWithTexture(texture_.get(), Rect(0, 0, 16, 16));
        s->setPosition(x, y);
        return s;
    }
    // A group of three pictures, one of them under a holder, and a hidden
    // one, as a board cell or a dialog page is made.
    Tree build() {
        Tree t;
        t.group = new CountedNode;
        t.group->autorelease();
        t.group->setPosition(100, 200);
        t.a = picture(10, 10);
        t.b = picture(30, 10);
        t.c = picture(5, 5);
        t.holder = Node::create();
        t.holder->setPosition(50, 50);
        t.group->addChild(t.a, 1);
        // The negative order puts this picture ahead of the others although it is added second:
        // the draws come as b, a, c.
        t.group->addChild(t.b, -1);
        t.group->addChild(t.holder, 2);
        t.b->setDrawnAsEffect(true);
        t.holder->addChild(t.c);
        Sprite* hidden = picture(0, 0);
        hidden->setVisible(false);
        // Both added last and given the highest order, so it is the last child before the first
        // frame as well as after sorting. The case that shows it relies on this.
        t.group->addChild(hidden, 3);
        scene()->addChild(t.group);
        return t;
    }
    std::vector<RecordingRenderer::Draw> drawn() {
        frames(1);
        return recorder_.lastFrame;
    }
    RecordingRenderer recorder_;
    RefPtr<Texture2D> texture_;
};

TEST_F(ReplayTest, ASubtreeAtRestSendsTheSameWithoutBeingWalked) {
    Tree t = build();
    const auto first = drawn();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_TRUE(first[0].effect) << "the picture drawn first is an effect";
    // A second frame passes before the count is taken; from then on the count must stand still.
    frames(1);
    const int visits = t.group->visits;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(drawn(), first) << "frame " << i;
    EXPECT_EQ(t.group->visits, visits) << "the subtree at rest was walked again";
    t.c->setPositionX(6);
    frames(1);
    EXPECT_GT(t.group->visits, visits) << "a change inside is walked";
}

TEST_F(ReplayTest, AnyChangeToASubtreeAtRestShowsAsIfItWereDrawnAfresh) {
    struct Case {
        const char* what;
        // Takes the tree as an argument so that the same change can be made to a fresh tree and to
        // a resting one.
        std::function<void(Tree&)> change;
    };
    const Case cases[] = {
        {"a picture fades", [](Tree& t) { t.a->setOpacity(100); }},
        {"the group tints its pictures",
         [](Tree& t) {
             // The group draws nothing of its own, so its colour can only show through its
             // children.
             t.group->setCascadeColorEnabled(true);
             t.group->setColor(Color3B(255, 0, 0));
         }},
        {"two pictures change places in the order", [](Tree& t) { t.b->setLocalZOrder(5); }},
        {"a picture hides", [](Tree& t) { t.a->setVisible(false); }},
        {"a hidden picture shows", [](Tree& t) { t.group->getChildren().back()->setVisible(true); }},
        {"a nested picture moves", [](Tree& t) { t.c->setPosition(7, 9); }},
        {"the holder turns", [](Tree& t) { t.holder->setRotation(30); }},
        {"the group moves", [](Tree& t) { t.group->setPosition(120, 210); }},
        {"a picture shows another part", [](Tree& t) { t.a->setTextureRect(Rect(16, 16, 8, 8)); }},
        {"a picture flips", [](Tree& t) { t.b->setFlippedX(true); }},
        {"a picture blends additively", [](Tree& t) { t.a->setBlendMode(BlendMode::Additive); }},
        {"the group becomes an effect", [](Tree& t) { t.group->setDrawnAsEffect(true); }},
        {"a picture stops being an effect", [](Tree& t) { t.b->setDrawnAsEffect(false); }},
        {"the group batches its effects", [](Tree& t) { t.group->setBatchesEffects(true); }},
        {"a picture leaves the camera", [](Tree& t) { t.c->setCameraMask(2); }},
        {"a picture is added", [](Tree& t) { t.holder->addChild(Sprite::createWithTexture(t.a->getTexture())); }},
        {"a picture is taken away", [](Tree& t) { t.a->removeFromParent(); }},
    };
    for (const Case& c : cases) {
        // The same tree with the change made before its first frame.
        Tree fresh = build();
        c.change(fresh);
        const auto expected = drawn();
        // The fresh tree must go before the next is built, or the frame would hold the draws of
        // both.
        fresh.group->removeFromParent();

        Tree resting = build();
        frames(4);
        c.change(resting);
        EXPECT_EQ(drawn(), expected) << c.what;
        // A second look, because the frame after a change may itself be replayed and must not
        // bring back older draws.
        EXPECT_EQ(drawn(), expected) << c.what << ", the frame after";
        resting.group->removeFromParent();
    }
}

TEST_F(ReplayTest, WhatMovesUnderAHiddenNodeShowsWhereItWentOnceTheNodeShows) {
    Tree fresh = build();
    fresh.c->setPosition(20, 30);
    const auto expected = drawn();
    fresh.group->removeFromParent();

    Tree t = build();
    t.holder->setVisible(false);
    frames(3);
    const auto withoutHolder = drawn();
    // Only a and b are left, since c hangs under the hidden holder.
    ASSERT_EQ(withoutHolder.size(), 2u);
    const int visits = t.group->visits;
    // Moving on while hidden, as the aim line's dots do, leaves the rest at rest.
    for (int i = 0; i < 5; ++i) {
        t.c->setPosition(20 + i, 30);
        EXPECT_EQ(drawn(), withoutHolder);
    }
    EXPECT_EQ(t.group->visits, visits) << "a change under a hidden node walked its ancestors";
    // The loop left the picture at x = 24, so it goes back to 20 to match the expected frame. It
    // has not been drawn in this tree yet, so its place must be worked out when the holder shows.
    t.c->setPosition(20, 30);
    t.holder->setVisible(true);
    EXPECT_EQ(drawn(), expected);
    EXPECT_EQ(drawn(), expected);
}

}  // namespace
}  // namespace enginetest
