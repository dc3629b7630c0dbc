// A parent that fades passes its opacity on to every kind of node it holds,
// and every kind of node that holds others passes it on in turn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClippingNode.h"
#include "engine/ui/DrawNode.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayerColor.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/engine/TestData.h"

using namespace engine;

namespace enginetest {
namespace {

// Lies well between 0 and 255, so a node that ignores the fade (255) and one that vanishes
// altogether (0) can both be told from one that follows it.
constexpr uint8_t kFaded = 100;
// Cache key under which white() stores a generated texture; the factories pass it where an image
// name is expected.
constexpr const char* kWhite = "test/cascadeWhite32";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// Keeps the highest vertex alpha of a frame, and whether anything drew.
class AlphaRenderer : public NullRenderer {
public:
    // Clears both figures so that a reading taken after frame() covers that frame alone. Without
    // this the 255 of the unfaded frame would still be the maximum after the fade.
    void beginFrame(const Color4F& c) override {
        NullRenderer::beginFrame(c);
        maxAlpha = 0;
        vertices = 0;
    }
    void drawTriangles(Texture2D* t, ProgramState* s, BlendMode b, const Vertex* v, size_t n, const uint16_t* i,
                       size_t ni) override {
        NullRenderer::drawTriangles(t, s, b, v, n, i, ni);
        // The maximum lets a single vertex that misses the fade fail the test: alphas of 100, 100
        // and 255 give 255, where an average could hide it.
        for (size_t k = 0; k < n; ++k) maxAlpha = std::max(maxAlpha, v[k].a);
        vertices += n;
    }
    uint8_t maxAlpha = 0;
    size_t vertices = 0;
};

// Holds a factory rather than a node, so each test builds fresh nodes with no parent or opacity
// left over from another. The name only labels failures.
struct Kind {
    const char* name;
    std::function<Node*()> make;
};

// Returns the cached texture, or on the first call builds 32 x 32 opaque white pixels (4096 bytes
// of 255) and registers them. SetUp() calls it before any factory runs, because the factories
// refer to the texture by its key alone.
Texture2D* white() {
    if (auto* t = TextureCache::getInstance().getTextureForKey(kWhite)) return t;
    std::vector<uint8_t> px(32 * 32 * 4, 255);
    auto* t = Texture2D::createWithStraightRGBA(32, 32, std::move(px));
    TextureCache::getInstance().addTexture(kWhite, t);
    return t;
}

// TrueType labels draw nothing on the null backend (they rasterise only for
// a real screen); their quads come from the same code as the bitmap font's.
std::vector<Kind> drawingKinds() {
    // Each entry must draw something fully opaque as made, since the first test demands vertices
    // and a highest alpha of exactly 255. That is why the bars are filled to 100 and the panel is
    // given a solid background.
    return {
        {"Sprite", [] { return Sprite::create(kWhite); }},
        {"Label (bitmap font)", [] { return Label::createWithBMFont("render/digits.fnt", "123"); }},
        {"ProgressTimer", [] {
             auto* bar = ProgressTimer::create(Sprite::create(kWhite));
             bar->setPercentage(100);
             return static_cast<Node*>(bar);
         }},
        {"Button", [] { return Button::create(kWhite); }},
        {"ImageView", [] { return ImageView::create(kWhite); }},
        {"TextBMFont", [] { return TextBMFont::create("123", "render/digits.fnt"); }},
        {"LoadingBar", [] { return LoadingBar::create(kWhite, TextureResType::LOCAL, 100); }},
        {"LayerColor", [] { return LayerColor::create(Color4B(255, 255, 255, 255), 40, 40); }},
        {"DrawNode", [] {
             auto* d = DrawNode::create();
             d->drawSolidRect({0, 0}, {40, 40}, Color4F(1, 1, 1, 1));
             return static_cast<Node*>(d);
         }},
        {"Panel", [] {
             auto* p = Panel::create();
             p->setContentSize({40, 40});
             p->setBackGroundColorType(Panel::BackGroundColorType::SOLID);
             p->setBackGroundColor(Color3B::WHITE);
             return static_cast<Node*>(p);
         }},
    };
}

class CascadeOpacityTest : public ::testing::Test {
protected:
    void SetUp() override {
        useTestData();
        white();
        Director& d = Director::getInstance();
        d.setRenderer(&renderer_);
        d.setFrameSize(Size(800, 1280));
        scene_ = Scene::create();
        d.runWithScene(scene_);
        d.applyPendingScene();
    }
    // The Director is a singleton that outlives the fixture, while renderer_ is a member of it, so
    // the pointer is taken back before the fixture is destroyed.
    void TearDown() override {
        Director::getInstance().end();
        Director::getInstance().setRenderer(nullptr);
    }
    void frame() { Director::getInstance().mainLoop(1.f / 60.f); }

    /// A node that fades its children, placed in the middle of the screen.
    Node* fadingParent() {
        Node* parent = Node::create();
        parent->setPosition({400, 640});
        parent->setCascadeOpacityEnabled(true);
        scene_->addChild(parent);
        return parent;
    }

    AlphaRenderer renderer_;
    Scene* scene_ = nullptr;
};

TEST_F(CascadeOpacityTest, EveryKindOfNodeDrawsWithTheOpacityItInherits) {
    for (const Kind& kind : drawingKinds()) {
        Node* node = kind.make();
        ASSERT_NE(node, nullptr) << kind.name;
        Node* parent = fadingParent();
        parent->addChild(node);
        // This unfaded frame is the baseline: a node that drew nothing would have a maximum of 0
        // and pass the later upper bound without proving anything.
        frame();
        ASSERT_GT(renderer_.vertices, 0u) << kind.name << " draws nothing";
        EXPECT_EQ(renderer_.maxAlpha, 255) << kind.name << " before the fade";
        // Faded after the node was added, and again once it is re-added.
        parent->setOpacity(kFaded);
        frame();
        EXPECT_LE(renderer_.maxAlpha, kFaded) << kind.name << " ignores its parent's fade";
        // The lower bound is needed too, because a node that stopped drawing would also satisfy
        // the check above.
        EXPECT_GT(renderer_.maxAlpha, 0) << kind.name;
        // Removal drops the parent's reference, which may be the last one, so the test holds its
        // own until the node has been added again.
        node->retain();
        node->removeFromParent();
        parent->addChild(node);
        node->release();
        frame();
        EXPECT_LE(renderer_.maxAlpha, kFaded) << kind.name << " re-added";
        // The maximum is taken over the whole frame, so this kind has to leave the scene before
        // the next one is measured at full opacity.
        parent->removeFromParent();
    }
}

TEST_F(CascadeOpacityTest, EveryKindOfNodeThatCascadesPassesTheFadeOnToItsChildren) {
    std::vector<Kind> containers = drawingKinds();
    // These three need not draw anything: this test reads the child's displayed opacity and never
    // runs a frame, so even a TrueType Text can take part.
    containers.push_back({"Node", [] { return Node::create(); }});
    containers.push_back({"ClippingNode", [] { return ClippingNode::create(); }});
    containers.push_back({"Text", [] { return Text::create("Ab", kDejaVu, 20); }});
    for (const Kind& kind : containers) {
        Node* holder = kind.make();
        ASSERT_NE(holder, nullptr) << kind.name;
        // With the holder itself at 255, whatever the child loses comes from the grandparent: 100
        // * 255 / 255 stays 100.
        holder->setOpacity(255);
        holder->setCascadeOpacityEnabled(true);
        Node* parent = fadingParent();
        parent->addChild(holder);
        // The fade is set before the child exists, so addChild() has to hand over the opacity
        // already in force. The return to 255 further down covers the other route, a change passed
        // to a child already attached.
        parent->setOpacity(kFaded);
        Sprite* child = Sprite::create(kWhite);
        holder->addChild(child);
        EXPECT_LE(child->getDisplayedOpacity(), kFaded) << kind.name << " keeps its child opaque";
        parent->setOpacity(255);
        EXPECT_EQ(child->getDisplayedOpacity(), 255) << kind.name << " after the fade is undone";
        parent->removeFromParent();
    }
}

}  // namespace
}  // namespace enginetest
