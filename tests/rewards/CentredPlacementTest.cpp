/*
 * Checks the scale and position a layout is given for four visible sizes.
 */
#include "rewards/CentredPlacement.h"

#include <gtest/gtest.h>

#include "engine/scene/Node.h"

TEST(CentredPlacementTest, TheDesignIsFittedToTheWidthAndCentredOnTheHeight) {
    const struct {
        const char* name;
        engine::Size visible;
        float scale, y;
    } cases[] = {
        {"the design size", {800, 1280}, 1.0f, 0.0f},
        {"9:16", {800, 800 * 16 / 9.0f}, 1.0f, (800 * 16 / 9.0f - 1280) / 2},
        {"3:4", {800, 800 * 4 / 3.0f}, 1.0f, (800 * 4 / 3.0f - 1280) / 2},
        {"a wider design view", {1000, 1280}, 0.8f, (1280 - 1600) / 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::RefPtr<engine::Node> layout(engine::Node::create());
        CentredPlacement::place(*layout, c.visible);
        EXPECT_FLOAT_EQ(layout->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(layout->getScaleY(), c.scale);
        EXPECT_FLOAT_EQ(layout->getPositionX(), 0);
        EXPECT_NEAR(layout->getPositionY(), c.y, 1e-3);
    }
}
