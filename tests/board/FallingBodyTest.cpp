// The falling bodies are found by their node among thousands, whatever was
// added and taken out before, and each moves its own node only.
#include <gtest/gtest.h>

#include <vector>

#include "board/FallingBody.h"
#include "engine/base/Ref.h"
#include "engine/base/Random.h"
#include "tests/engine/SceneFixture.h"

namespace {

class FallingBodyTest : public enginetest::SceneFixture {};

TEST_F(FallingBodyTest, ThousandsAddedAndTakenOutInAnyOrderStayFindable) {
    // More than a full board, so the table grows while bodies come and go.
    constexpr int kCount = 9000;
    std::vector<engine::RefPtr<engine::Node>> held;
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < kCount; ++i) {
        engine::Node* n = engine::Node::create();
        scene()->addChild(n);
        held.emplace_back(n);
        nodes.push_back(n);
        FallingBodyDef def;
        def.velocity = {static_cast<float>(i), 0};
        FallingBody::add(n, def);
    }
    // Every third one leaves, in a shuffled order.
    std::vector<int> order(kCount);
    for (int i = 0; i < kCount; ++i) order[static_cast<size_t>(i)] = i;
    engine::seedRandom(3);
    for (int i = kCount - 1; i > 0; --i) std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(engine::randomInt(0, i))]);
    for (int i : order)
        if (i % 3 == 0) FallingBody::makeStatic(nodes[static_cast<size_t>(i)]);
    for (int i = 0; i < kCount; ++i) {
        engine::Node* n = nodes[static_cast<size_t>(i)];
        ASSERT_EQ(FallingBody::has(n), i % 3 != 0) << i;
        if (i % 3 != 0) {
            ASSERT_EQ(FallingBody::velocity(n).x, static_cast<float>(i)) << i;
        }
    }
    // Added again, a body starts over with its new velocity.
    FallingBodyDef again;
    again.velocity = {-1, 0};
    FallingBody::add(nodes[3], again);
    FallingBody::add(nodes[4], again);
    EXPECT_EQ(FallingBody::velocity(nodes[3]).x, -1.f);
    EXPECT_EQ(FallingBody::velocity(nodes[4]).x, -1.f);
    // A frame moves the bodies' nodes and leaves the others where they are.
    frames(1);
    EXPECT_LT(nodes[4]->getPositionY(), 0.f);
    EXPECT_EQ(nodes[6]->getPositionY(), 0.f);
    // Nodes that leave the scene drop out at the next step.
    for (engine::Node* n : nodes) n->removeFromParent();
    frames(1);
    for (int i = 0; i < kCount; i += 97) EXPECT_FALSE(FallingBody::has(nodes[static_cast<size_t>(i)])) << i;
}

}  // namespace
