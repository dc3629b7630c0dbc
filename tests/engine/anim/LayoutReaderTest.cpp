/*
 * Loads layout files into a running scene and checks the node tree, the timelines that move it,
 * how opacity passes down and what bad input gives. File names are resolved against a content root
 * that the fixture adds once for the whole suite. A test loads a root node, which joins the scene,
 * then steps frames when it needs an action or timeline to advance. A layout's own timeline is
 * created separately and has to be run on the root before it is played, whereas a nested layout
 * starts its timeline by itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/anim/Armature.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/Timeline.h"
#include "engine/base/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;

namespace {

struct LayoutFixture : ::testing::Test {
    animtest::RunningScene running;
    // Runs before the first test of the suite, so plain names such as "widgets.csb" resolve in the
    // test data. The roots are shared by the process, so they are reset after the last test.
    static void SetUpTestSuite() { FileUtils::getInstance().addContentRoot(animtest::dataPath("")); }
    static void TearDownTestSuite() { FileUtils::getInstance().resetRoots(); }

    // Passes a null root through for the caller to check. Otherwise the scene holds the node, and
    // the plain pointer stays good while it remains there.
    Node* load(const std::string& path) {
        Node* root = LayoutReader::createNode(path);
        if (root) running.scene().addChild(root);
        return root;
    }
};

// Gives null for a null parent, a missing name or a child of another type, so calls can be nested
// and one null check at the end covers the chain.
template <class T>
T* child(Node* parent, const std::string& name) {
    return parent ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
}

}  // namespace

TEST_F(LayoutFixture, BuildsTheTreeByTypeWithNamesAndCommonKeys) {
    Node* root = load("widgets.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "Layer");
    EXPECT_EQ(root->getContentSize(), Size(800, 1280));
    auto* panel = child<Panel>(root, "Panel_1");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTag(), 7);
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0, 0));
    // A different value from the node's own opacity: it applies to the panel's background colour.
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 150);

    auto* sprite = child<Sprite>(panel, "Sprite_2");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getLocalZOrder(), 3);
    EXPECT_EQ(sprite->getPosition(), Vec2(400, 700));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4));  // the picture's, not the file's
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 2);
    EXPECT_FLOAT_EQ(sprite->getRotation(), 30);
    EXPECT_EQ(sprite->getOpacity(), 128);
    EXPECT_EQ(sprite->getColor(), Color3B::RED);

    auto* button = child<Button>(sprite, "Button_3");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->getTitleText(), "OK");
    auto* digits = child<TextBMFont>(sprite, "BitmapFontLabel_1");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getString(), "11");
    auto* text = child<Text>(panel, "Text_1");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Hello");
    EXPECT_FALSE(text->isVisible());
    auto* bar = child<LoadingBar>(panel, "LoadingBar_1");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 40);
    auto* image = child<ImageView>(panel, "Image_1");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getAnchorPoint(), Vec2(0, 1));
    EXPECT_NE(SpriteFrameCache::getInstance().getSpriteFrameByName("arm_body.png"), nullptr);

    auto* scroll = child<ScrollView>(panel, "ScrollView_1");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(200, 900));
    // Children listed under a scroll view end up in its inner container, so they are looked up
    // there and not on the view itself.
    EXPECT_NE(scroll->getInnerContainer()->getChildByName("Row_1"), nullptr);

    auto* armature = child<Armature>(panel, "ArmatureNode_1");
    ASSERT_NE(armature, nullptr);
    // The test never calls play, so the movement was chosen while the layout was being read.
    EXPECT_EQ(armature->getAnimation().getCurrentMovementIndex(), 1);
    EXPECT_NE(child<ParticleSystem>(panel, "Particle_1"), nullptr);
    auto* skeleton = child<SkeletonAnimation>(panel, "Skeleton_1");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->getCurrentAnimationName(0), "daiji");

    // An unknown type is a plain node that keeps its children.
    Node* odd = panel->getChildByName("Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_STREQ(odd->getTypeName(), "Node");
    EXPECT_NE(odd->getChildByName("Inside"), nullptr);
}

TEST_F(LayoutFixture, TimelineReachesIntoScrollViewsAndSwapsPictures) {
    Node* root = load("widgets.csb");
    ASSERT_NE(root, nullptr);
    Timeline* timeline = LayoutReader::createTimeline("widgets.csb");
    ASSERT_NE(timeline, nullptr);
    // The timeline is attached to the root first, then told which frames to play.
    root->runAction(timeline);
    timeline->gotoFrameAndPlay(0, 10, false);
    // Stops halfway through the ten-frame range, so the row is checked while it is still under
    // way.
    running.frames(5);
    auto* scroll = child<ScrollView>(root->getChildByName("Panel_1"), "ScrollView_1");
    EXPECT_EQ(scroll->getInnerContainer()->getChildByName("Row_1")->getPosition(), Vec2(50, 850));
    auto* sprite = child<Sprite>(root->getChildByName("Panel_1"), "Sprite_2");
    EXPECT_TRUE(sprite->isFrameDisplayed(SpriteFrameCache::getInstance().getSpriteFrameByName("arm_spark.png")));
}

TEST_F(LayoutFixture, NestedLayoutRunsItsOwnTimeline) {
    Node* root = load("widgets.csb");
    ASSERT_NE(root, nullptr);
    Node* nested = root->getChildByName("Panel_1")->getChildByName("Nested");
    ASSERT_NE(nested, nullptr);
    // The node in the outer layout is a holder whose single child is the root of the nested file.
    ASSERT_EQ(nested->getChildrenCount(), 1u);
    Node* inner = nested->getChildren().front()->getChildByName("Panel_1");
    ASSERT_NE(inner, nullptr);
    // Nothing here starts a timeline, so any movement comes from the one the nested layout runs
    // itself.
    running.frames(30);
    EXPECT_FLOAT_EQ(inner->getPositionX(), 50);  // frame 30 of the nested file's keys
}

TEST_F(LayoutFixture, FadingTheRootFadesEveryNodeOfTheLayout) {
    Node* root = load("widgets.csb");
    ASSERT_NE(root, nullptr);
    root->runAction(FadeTo::create(0.5f, 0));
    // The fade takes 0.5 s, which is 30 frames, so 15 frames leave about half of 255.
    running.frames(15);  // halfway: the root's own opacity is about 128
    auto* sprite = child<Sprite>(child<Node>(root, "Panel_1"), "Sprite_2");
    ASSERT_NE(sprite, nullptr);
    // 128 * 128 / 255 is 64 in whole numbers. The tolerance of 2 allows for rounding in the fade
    // and in the product.
    EXPECT_NEAR(sprite->getDisplayedOpacity(), 128 * 128 / 255, 2);  // its own 128 times the root's
    running.frames(15);
    // Every node of the tree, widgets' inner parts included, is now unseen.
    std::vector<std::string> shown;
    // A std::function, because the lambda has to call itself by name. It gathers the path of each
    // node still visible instead of stopping at the first, so a failure lists them together.
    std::function<void(Node*, const std::string&)> walk = [&](Node* n, const std::string& path) {
        if (n->getDisplayedOpacity() != 0) shown.push_back(path + " (" + n->getTypeName() + ")");
        for (Node* c : n->getChildren()) walk(c, path + "/" + c->getName());
    };
    walk(root, root->getName());
    EXPECT_TRUE(shown.empty()) << "still drawn: " << ::testing::PrintToString(shown);
    // Widgets draw their texts through inner labels that are not children.
    Node* panel = child<Node>(root, "Panel_1");
    auto* button = child<Button>(sprite, "Button_3");
    ASSERT_NE(button, nullptr);
    // The walk above follows getChildren() and so misses this label, which has to be asked for
    // directly.
    ASSERT_NE(button->getTitleRenderer(), nullptr);
    EXPECT_EQ(button->getTitleRenderer()->getDisplayedOpacity(), 0);
    auto* text = child<Text>(panel, "Text_1");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getVirtualRenderer()->getDisplayedOpacity(), 0);
}

TEST_F(LayoutFixture, BadFilesGiveNothingAndCyclesEnd) {
    // The same broken file is given to both entry points, as the tree and the timeline are read by
    // separate calls.
    EXPECT_EQ(LayoutReader::createNode("broken.csb"), nullptr);
    EXPECT_EQ(LayoutReader::createTimeline("broken.csb"), nullptr);
    EXPECT_EQ(LayoutReader::createNode("no/such/file.csb"), nullptr);
    // Valid JSON is not enough: the type must be that of a layout, and the next case shows that a
    // root is required too.
    EXPECT_EQ(LayoutReader::createNodeFromString(R"({"type": "bubble.skeleton", "root": {}})", "wrong type"), nullptr);
    EXPECT_EQ(LayoutReader::createNodeFromString(R"({"type": "bubble.layout"})", "no root"), nullptr);
    // A file without a timeline has an empty one.
    Timeline* empty = LayoutReader::createTimelineFromString(R"({"type": "bubble.layout", "root": {"type": "Node"}})", "bare");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getDuration(), 0);
    // A layout that nests itself stops at the nesting limit.
    Node* cycle = load("cycle.csb");
    ASSERT_NE(cycle, nullptr);
    // Follows the first child downwards and counts the nodes that have children. More than 2 shows
    // that the layout did nest itself, and fewer than 40 that the nesting was cut off.
    int depth = 0;
    for (Node* n = cycle; n && n->getChildrenCount() > 0; n = n->getChildren().front()) ++depth;
    EXPECT_GT(depth, 2);
    EXPECT_LT(depth, 40);
}
