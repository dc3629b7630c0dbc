#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "board/GridGeometry.h"
#include "board/RipplePush.h"

// The ripple's push must be the same floats as through the angle, bit for
// bit: spirit flights and bat escapes read cells mid-ripple, and bot runs
// must not change.

namespace {

bool sameBits(engine::Vec2 a, engine::Vec2 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(RipplePush, SameFloatsAsThroughTheAngleForEverySlotPair) {
    // Two screens; every landing slot against every slot of a 200-row board,
    // the landed cell itself and its own row and column included.
    for (GridGeometry g : {GridGeometry(720, 1280), GridGeometry(800, 1422)}) {
        int mismatches = 0;
        for (int r0 = 0; r0 < GridGeometry::kRows; ++r0)
            for (int c0 = 0; c0 < GridGeometry::kCols; ++c0) {
                const engine::Vec2 origin = g.slotCentre(r0, c0);
                for (int r = 0; r < GridGeometry::kRows; ++r)
                    for (int c = 0; c < GridGeometry::kCols; ++c) {
                        const engine::Vec2 delta = g.slotCentre(r, c) - origin;
                        if (!sameBits(ripplePush(delta, g.H), ripplePushByAngle(delta, g.H))) ++mismatches;
                    }
            }
        EXPECT_EQ(mismatches, 0) << "screen height " << g.H;
    }
}

TEST(RipplePush, SameFloatsAsThroughTheAngleOffTheSlots) {
    // Cells moved off their slots (a turntable, a ripple still running), on
    // and off the axes, near and far.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> span(-12000.f, 12000.f), near(-2.f, 2.f);
    int mismatches = 0;
    for (int i = 0; i < 400000; ++i) {
        engine::Vec2 delta = i % 4 == 0 ? engine::Vec2(near(random), near(random)) : engine::Vec2(span(random), span(random));
        if (i % 7 == 0) delta.x = 0;
        if (i % 11 == 0) delta.y = 0;
        if (i % 13 == 0) delta.x = -0.f;
        if (!sameBits(ripplePush(delta, 1280.0), ripplePushByAngle(delta, 1280.0))) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(sameBits(ripplePush({0, 0}, 1280.0), ripplePushByAngle({0, 0}, 1280.0)));
}
