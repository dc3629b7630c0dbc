/*
 * Plays the test armature on the virtual clock and checks how bones move, which events fire and
 * what is drawn after a given number of frames. The fixture registers the data file, creates the
 * armature by name, puts it in a running scene and hooks up two callbacks that append to string
 * lists. A test then starts a movement, steps the scene and compares poses or lists. One step of
 * the scene moves a movement on by one frame, so step counts and key positions compare directly.
 * The parser and the asynchronous loader are tested without the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;

namespace {

struct ArmatureFixture : ::testing::Test {
    animtest::RunningScene running;
    // A plain pointer that relies on the scene to keep the node alive, so a test that takes it out
    // of the scene holds a RefPtr first.
    Armature* armature = nullptr;
    std::vector<std::string> events;
    std::vector<std::string> movementEvents;

    void SetUp() override {
        // Registration has to come first because create() finds the data by name. If an assertion
        // fails here, gtest skips the test body, so no test runs with a null armature.
        ASSERT_TRUE(ArmatureCache::getInstance().addArmatureFile(animtest::dataPath("testarm.ExportJson")));
        armature = Armature::create("testarm");
        ASSERT_NE(armature, nullptr);
        running.scene().addChild(armature);
        armature->getAnimation().setFrameEventCallback(
            [this](Armature&, const std::string& event, int) { events.push_back(event); });
        armature->getAnimation().setMovementEventCallback(
            [this](Armature&, ArmatureAnimation::MovementEventType type, const std::string& movement) {
                // Indexed by the enum's value, so the words must stand in the enum's order.
                const char* kinds[] = {"start", "complete", "loop"};
                movementEvents.push_back(movement + ":" + kinds[static_cast<int>(type)]);
            });
    }

    // Visits the scene with a renderer of its own and leaves the clock alone, so the count
    // describes the current pose. Each picture shown adds two triangles.
    size_t trianglesDrawn() {
        NullRenderer renderer;
        renderer.beginFrame(Color4F());
        running.scene().visit(renderer, Mat4::identity(), kCameraFlagDefault);
        renderer.endFrame();
        return renderer.getTrianglesLastFrame();
    }
};

}  // namespace

TEST_F(ArmatureFixture, PlaysAMovementByIndexThroughItsKeys) {
    EXPECT_EQ(armature->getAnimation().getMovementCount(), 2);
    EXPECT_EQ(armature->getContentSize(), Size(40, 40));
    armature->getAnimation().playWithIndex(0);
    EXPECT_EQ(armature->getAnimation().getCurrentMovementID(), "enter");
    running.frames(14);
    EXPECT_EQ(armature->getBoneDisplay("spark"), -1);
    running.frames(1);
    // Halfway to the last pose: (15, 30) is half of the (30, 60) checked at the end.
    BonePose body = armature->getBonePose("body");
    EXPECT_NEAR(body.position.x, 15, 0.01);
    EXPECT_NEAR(body.position.y, 30, 0.01);
    EXPECT_NEAR(body.rotation, 45, 0.01);
    EXPECT_EQ(armature->getBoneDisplay("spark"), 0);  // from its key at frame 15
    running.frames(30);
    EXPECT_TRUE(armature->getAnimation().isComplete());
    EXPECT_FALSE(armature->getAnimation().isPlaying());
    EXPECT_EQ(armature->getBonePose("body").position, Vec2(30, 60));  // holds its last frame
}

TEST_F(ArmatureFixture, FrameEventAndEndFireOncePerPass) {
    armature->getAnimation().playWithIndex(0);
    running.frames(11);
    EXPECT_TRUE(events.empty());
    // The event sits at frame 12: eleven steps leave the list empty and the twelfth adds it.
    running.frames(1);
    EXPECT_EQ(events, std::vector<std::string>{"chuxian"});
    running.frames(60);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(movementEvents, (std::vector<std::string>{"enter:start", "enter:complete"}));
}

TEST_F(ArmatureFixture, LoopingMovementRepeatsItsEventsAndTheCallOverridesLoop) {
    armature->getAnimation().playWithIndex(1);
    running.frames(55);  // passes begin at frames 0, 20 and 40
    EXPECT_EQ(std::count(events.begin(), events.end(), "start"), 3);
    EXPECT_EQ(std::count(events.begin(), events.end(), "3ji"), 3);
    // With 20 frames to a pass, 55 steps cross the pass ends at 20 and 40 but not the one at 60,
    // hence two loops for three starts.
    EXPECT_EQ(std::count(movementEvents.begin(), movementEvents.end(), "idle:loop"), 2);
    EXPECT_TRUE(armature->getAnimation().isPlaying());

    movementEvents.clear();
    armature->getAnimation().playWithIndex(1, 0);  // once, whatever the file says
    // Long enough for two passes, so a movement that still looped would report "loop" here.
    running.frames(40);
    EXPECT_EQ(movementEvents, (std::vector<std::string>{"idle:start", "idle:complete"}));
}

TEST_F(ArmatureFixture, FrameEventHandlerMayPlayAnotherMovement) {
    armature->getAnimation().setFrameEventCallback([this](Armature& a, const std::string& event, int) {
        events.push_back(event);
        // Starts the new movement from inside the old one's callback. Its "start" event must
        // follow within the 13 steps.
        if (event == "chuxian") a.getAnimation().playWithIndex(1);
    });
    armature->getAnimation().playWithIndex(0);
    running.frames(13);
    EXPECT_EQ(armature->getAnimation().getCurrentMovementIndex(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"chuxian", "start"}));
}

TEST_F(ArmatureFixture, BadIndexKeepsWhatPlaysAndUnknownNameGivesNoArmature) {
    armature->getAnimation().playWithIndex(0);
    // Two movements give the valid indexes 0 and 1, so 7 is out of range and is ignored without
    // stopping playback.
    armature->getAnimation().playWithIndex(7);
    EXPECT_EQ(armature->getAnimation().getCurrentMovementIndex(), 0);
    EXPECT_EQ(Armature::create("no_such_armature"), nullptr);
}

TEST_F(ArmatureFixture, DrawsTheBonesThatShowAPicture) {
    EXPECT_EQ(trianglesDrawn(), 2u);  // the body only: the spark shows nothing yet
    armature->getAnimation().playWithIndex(0);
    running.frames(16);
    EXPECT_EQ(trianglesDrawn(), 4u);
    armature->setVisible(false);
    EXPECT_EQ(trianglesDrawn(), 0u);
}

TEST_F(ArmatureFixture, PlaybackStopsWithTheNodeAndResumesWhenItReturns) {
    RefPtr<Armature> keep(armature);
    armature->getAnimation().playWithIndex(1);
    running.frames(5);
    armature->removeFromParent();
    size_t before = events.size();
    // Three full passes of this movement, so playback that went on outside the scene would add
    // events.
    running.frames(60);
    EXPECT_EQ(events.size(), before);
    // Taken out with cleanup and added again, as reused buttons are: it plays on.
    running.scene().addChild(armature);
    // Longer than one 20-frame pass, so a pass start falls within these steps wherever playback
    // picks up.
    running.frames(25);
    EXPECT_GT(events.size(), before);
}

TEST(ArmatureDataTest, MalformedFilesAreRefused) {
    EXPECT_EQ(ArmatureData::parse("{ not json", "bad"), nullptr);
    EXPECT_EQ(ArmatureData::parse(R"({"type": "bubble.layout", "bones": [], "movements": []})", "wrong"), nullptr);
    // Loose contents are mended instead of refused: the missing name comes from the second
    // argument, an unknown parent becomes -1 and a duration of 0 becomes 1.
    auto data = ArmatureData::parse(R"({"type": "bubble.armature", "bones": [{"name": "a", "parent": "ghost"}],
                                        "movements": [{"duration": 0, "tracks": {"ghost": []}}]})", "lenient");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name, "lenient");
    EXPECT_EQ(data->bones[0].parent, -1);
    EXPECT_EQ(data->movements[0].duration, 1);
}

TEST(ArmatureCacheTest, AsyncRegistrationAnswersInALaterFrame) {
    animtest::RunningScene running;
    auto& cache = ArmatureCache::getInstance();
    // The cache is shared between tests and may still hold this armature, which would let the
    // create() below succeed without the load.
    cache.removeArmatureData("testarm");
    // As in the headless driver: a load answers one frame later, whatever
    // the decoding thread's speed.
    TextureCache::getInstance().setDeterministicAsync(true);
    int answers = 0;
    bool registered = false;
    cache.addArmatureFileAsync(animtest::dataPath("testarm.ExportJson"), [&](bool ok) {
        ++answers;
        registered = ok;
    });
    EXPECT_EQ(answers, 0);  // never inside the call
    running.frames(2);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(registered);
    EXPECT_NE(Armature::create("testarm"), nullptr);

    // Starts as true so that only a callback reporting failure can turn it false.
    bool missing = true;
    cache.addArmatureFileAsync(animtest::dataPath("none.ExportJson"), [&](bool ok) { missing = ok; ++answers; });
    running.frames(2);
    EXPECT_FALSE(missing);
    // The flag belongs to the shared texture cache and would otherwise carry over into later
    // tests.
    TextureCache::getInstance().setDeterministicAsync(false);
}
