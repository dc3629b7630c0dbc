// How the driver finds nodes by name path, picks the top layer and names the
// scene.
#include "runner/NodeDescription.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Text.h"

namespace {

using engine::Layer;
using engine::Node;
using engine::RefPtr;
using engine::Scene;

// Builds small scenes in memory, without a driver process, and checks what the runner's lookup and
// description functions say about them. This helper adds a named node under a parent and hands it
// back, so that a test can nest calls to grow a tree and later compare node addresses. Each test
// holds its scene in a RefPtr and reaches the nodes below it through plain pointers or references,
// so the scene has to live until the last check.
Node* named(Node& parent, const std::string& name, int z = 0) {
    Node* node = Node::create();
    parent.addChild(node, z, name);
    return node;
}

TEST(NodeDescriptionTest, NamePathMatchesConsecutiveVisibleAncestors) {
    RefPtr<Scene> scene = Scene::create();
    Node& layout = *named(*scene, "Layout");
    Node& panel = *named(layout, "Panel_1");
    Node& button = *named(panel, "Button_4");
    Node& otherPanel = *named(layout, "Panel_2");
    Node& otherButton = *named(otherPanel, "Button_4");
    // A second Panel_1 under the same parent. Just the panel is hidden, not its button, so the
    // lookup has to check the visibility of ancestors too.
    Node& hiddenPanel = *named(layout, "Panel_1");
    named(hiddenPanel, "Button_4");
    hiddenPanel.setVisible(false);

    struct Case {
        const char* path;
        std::vector<Node*> expected;
    };
    // The vectors are compared in order, so several matches must come back in tree order. The last
    // case shows that a name has to match whole: Button_4 is no match for Button_44.
    const Case cases[] = {
        {"Panel_1/Button_4", {&button}},           // the hidden twin does not count
        {"Layout/Panel_1/Button_4", {&button}},
        {"Button_4", {&button, &otherButton}},     // ambiguous: the caller refuses
        {"Panel_2/Button_4", {&otherButton}},
        {"Layout/Button_4", {}},                   // names must be consecutive
        {"Panel_1/Button_44", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runner::findByNamePath(*scene, c.path), c.expected) << c.path;
    }
}

TEST(NodeDescriptionTest, TopLayerIsTheLastChildInDrawOrderAndTheSceneIsNamedByItsBottomLayer) {
    RefPtr<Scene> scene = Scene::create();
    EXPECT_EQ(runner::topLayer(*scene), nullptr);
    EXPECT_EQ(runner::sceneClassName(*scene), "Scene");

    // The one Layer lies at the bottom and plain nodes lie above it, so the answer "Layer" further
    // down can come from the bottom child alone.
    Layer* bottom = Layer::create();
    Node* curtain = Node::create();
    Node* sameZ = Node::create();
    scene->addChild(bottom, 0);
    scene->addChild(curtain, 20000);
    scene->addChild(sameZ, 20000);
    EXPECT_EQ(runner::topLayer(*scene), sameZ);  // equal z: the one added last
    EXPECT_EQ(runner::sceneClassName(*scene), "Layer");
}

TEST(NodeDescriptionTest, TreeStopsAtTheDepthAskedForAndCountsChildren) {
    RefPtr<Scene> scene = Scene::create();
    Node& a = *named(*scene, "a", 3);
    named(a, "b");
    a.setTag(7);
    // The described values live in this document's allocator, so the document is declared first
    // and outlives the tree.
    rapidjson::Document doc;
    // The scene itself is depth 0 and "a" is depth 1. The child "b" would be depth 2, so it shows
    // up in childCount but is not described.
    rapidjson::Value tree = runner::describeTree(*scene, 1, doc.GetAllocator());
    ASSERT_EQ(tree["children"].Size(), 1u);
    const rapidjson::Value& child = tree["children"][0];
    EXPECT_STREQ(child["name"].GetString(), "a");
    EXPECT_EQ(child["tag"].GetInt(), 7);
    EXPECT_EQ(child["z"].GetInt(), 3);
    EXPECT_EQ(child["childCount"].GetUint64(), 1u);
    EXPECT_FALSE(child.HasMember("children"));
}

TEST(NodeDescriptionTest, TreeGivesTheTextOfLabelsTextWidgetsAndButtonTitles) {
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(engine::Label::createWithSystemFont("Level 12", "", 20), 0, "label");
    scene->addChild(engine::Text::create("Hello", "", 18), 0, "text");
    engine::Button* titled = engine::Button::create();
    titled->setTitleText("OK");
    scene->addChild(titled, 0, "titled");
    engine::Button* plain = engine::Button::create();
    scene->addChild(plain, 0, "plain");
    scene->addChild(Node::create(), 0, "node");

    rapidjson::Document doc;
    rapidjson::Value tree = runner::describeTree(*scene, 1, doc.GetAllocator());
    std::map<std::string, std::string> texts;
    for (const rapidjson::Value& child : tree["children"].GetArray()) {
        // A missing text member is marked "(none)", so that it differs from an empty text: an
        // untitled button must leave the member out.
        texts[child["name"].GetString()] = child.HasMember("text") ? child["text"].GetString() : "(none)";
    }
    EXPECT_EQ(texts, (std::map<std::string, std::string>{
                         {"label", "Level 12"}, {"text", "Hello"}, {"titled", "OK"}, {"plain", "(none)"}, {"node", "(none)"}}));
}

}  // namespace
