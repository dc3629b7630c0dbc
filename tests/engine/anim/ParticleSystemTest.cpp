/*
 * Drives particle emitters through simulated time and checks how they emit, move, expire and draw.
 * The fixture's add() loads an emitter from a data file, places it and hangs it in a running
 * scene. The tests then step that scene and read back counts and positions. The final test needs
 * no scene and gives broken text straight to the parser.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;

namespace {

struct ParticleFixture : ::testing::Test {
    animtest::RunningScene running;

    // Fatal ASSERT macros work only in functions returning void, so a failed load is recorded with
    // EXPECT and handed back as null for the caller to test.
    ParticleSystem* add(const std::string& file, Vec2 at) {
        ParticleSystem* system = ParticleSystem::create(animtest::dataPath(file));
        EXPECT_NE(system, nullptr);
        if (!system) return nullptr;
        system->setPosition(at);
        running.scene().addChild(system);
        return system;
    }
};

}  // namespace

TEST_F(ParticleFixture, ReadsTheDesignerKeys) {
    ParticleSystem* system = add("burst.plist", Vec2(100, 100));
    ASSERT_NE(system, nullptr);
    const ParticleConfig& c = system->getConfig();
    EXPECT_EQ(c.mode, ParticleConfig::Mode::GRAVITY);
    EXPECT_EQ(c.maxParticles, 10);
    EXPECT_FLOAT_EQ(c.duration, 0.25f);
    EXPECT_FLOAT_EQ(c.gravity.y, 0);  // a number written as a string
    EXPECT_EQ(c.blend, BlendMode::Additive);
    EXPECT_NE(system->getTexture(), nullptr);  // found beside the list
}

TEST_F(ParticleFixture, GravityEmitterSendsParticlesAlongItsAngleUntilItsDurationEnds) {
    ParticleSystem* system = add("burst.plist", Vec2(100, 100));
    ASSERT_NE(system, nullptr);
    // At 0.2 s the emitter is still within its 0.25 s duration; the next 0.1 s takes it to 0.3 s,
    // past the end.
    running.seconds(0.2f);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 2u);
    for (Vec2 p : system->getParticlePositions()) {
        EXPECT_NEAR(p.x, 100, 0.01);
        EXPECT_GE(p.y, 100);
        // A particle born at the start and moving 100 units a second has gone about 20 units by
        // now; 0.21 instead of 0.2 leaves room for frame rounding.
        EXPECT_LE(p.y, 100 + 100 * 0.21f);
    }
    running.seconds(0.1f);
    EXPECT_FALSE(system->isActive());
    size_t alive = system->getParticleCount();
    running.seconds(0.1f);
    EXPECT_LE(system->getParticleCount(), alive);  // no more are born
    running.seconds(0.5f);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleFixture, FinishedSystemRemovesItselfWhenAsked) {
    ParticleSystem* kept = add("burst.plist", Vec2(100, 100));
    // The reference keeps the system alive after the scene drops it, so its parent can still be
    // read below.
    RefPtr<ParticleSystem> removed = add("burst.plist", Vec2(300, 100));
    removed->setAutoRemoveOnFinish(true);
    running.seconds(1.0f);
    EXPECT_EQ(removed->getParent(), nullptr);
    EXPECT_EQ(kept->getParent(), &running.scene());
}

TEST_F(ParticleFixture, StopAndResetControlEmission) {
    ParticleSystem* system = add("orbit.plist", Vec2(0, 0));
    running.seconds(0.5f);
    EXPECT_TRUE(system->isActive());
    system->stopSystem();
    size_t alive = system->getParticleCount();
    EXPECT_GT(alive, 0u);
    // Stopping ends births only: particles already alive stay until their own life runs out,
    // within this 1.1 s.
    running.seconds(1.1f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    running.seconds(0.3f);
    EXPECT_GT(system->getParticleCount(), 0u);
}

TEST_F(ParticleFixture, RadiusEmitterCirclesFromMaxToMinRadius) {
    ParticleSystem* system = add("orbit.plist", Vec2(400, 400));
    running.frames(1);
    ASSERT_GT(system->getParticleCount(), 0u);
    Vec2 first = system->getParticlePositions().front();
    EXPECT_NEAR(first.distance(Vec2(400, 400)), 100, 2);
    running.seconds(0.9f);
    // 100 - 80 * 0.9 gives a radius of 28. The check relies on the first particle still being
    // alive and still at the front.
    EXPECT_NEAR(system->getParticlePositions().front().distance(Vec2(400, 400)), 100 - 80 * 0.9f, 3);
}

TEST_F(ParticleFixture, BornParticlesStayBehindAMovingEmitterAndAreDrawn) {
    ParticleSystem* system = add("orbit.plist", Vec2(400, 400));
    running.frames(2);
    Vec2 before = system->getParticlePositions().front();
    // The jump is 200 units, so a particle dragged along with the emitter would miss the limit of
    // 5 by far.
    system->setPosition(600, 400);
    running.frames(1);
    Vec2 after = system->getParticlePositions().front();
    EXPECT_LT(after.distance(before), 5);  // moved by its own orbit only

    NullRenderer renderer;
    renderer.beginFrame(Color4F());
    running.scene().visit(renderer, Mat4::identity(), kCameraFlagDefault);
    renderer.endFrame();
    // Two triangles per particle, and nothing else in the scene may draw, or the count would not
    // match.
    EXPECT_EQ(renderer.getTrianglesLastFrame(), 2 * system->getParticleCount());
}

TEST(ParticleConfigTest, BrokenListIsRefused) {
    EXPECT_EQ(ParticleConfig::parse("not a plist", "bad.plist"), nullptr);
    EXPECT_EQ(ParticleConfig::parse("<plist><dict><key>maxParticles</key>", "cut.plist"), nullptr);
}
