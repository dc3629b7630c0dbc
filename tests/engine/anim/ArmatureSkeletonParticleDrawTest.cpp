// The animated nodes drawn through the GL backend: pictures land where the
// bones, slots and particles are.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureCache.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/engine/render/GLSceneFixture.h"

using namespace engine;

namespace {

class ArmatureSkeletonParticleDrawTest : public enginetest::GLSceneFixture {
protected:
    void saveIfAsked(const std::string& name) {
        // BUBBLE_SHOTS=dir keeps the frames for a look by eye.
        if (const char* dir = std::getenv("BUBBLE_SHOTS")) {
            std::string error;
            saveScreenshot(*renderer_, std::string(dir) + "/" + name + ".png", error);
        }
    }
};

}  // namespace

TEST_F(ArmatureSkeletonParticleDrawTest, ArmatureBonesDrawTheirFramesAtTheirPoses) {
    ASSERT_TRUE(ArmatureCache::getInstance().addArmatureFile(animtest::dataPath("testarm.ExportJson")));
    Armature* armature = Armature::create("testarm");
    ASSERT_NE(armature, nullptr);
    armature->setPosition(400, 640);
    armature->setScale(20);  // the 4-pixel body becomes an 80-point square
    scene_->addChild(armature);
    FramePixels f = drawFrame();
    saveIfAsked("armature_setup");
    EXPECT_TRUE(isColor(f.at(400, 640), 255, 0, 0));
    EXPECT_TRUE(isColor(f.at(400 - 35, 640 - 35), 255, 0, 0));
    EXPECT_TRUE(isBlack(f.at(400 + 45, 640)));
    armature->setScale(5);
    armature->getAnimation().playWithIndex(0);
    for (int i = 0; i < 15; ++i) drawFrame();
    f = drawFrame();
    saveIfAsked("armature_frame15");
    // Frame 15: the body at (15, 30) bone points, turned 45° clockwise; the
    // yellow spark at (5, 5) in the body's space, so 7.07 points to its right.
    EXPECT_TRUE(isColor(f.at(400 + 75, 640 + 150), 255, 0, 0));
    EXPECT_TRUE(isColor(f.at(400 + 75 + 35, 640 + 150), 255, 255, 0));
    EXPECT_TRUE(isBlack(f.at(400, 640)));
}

TEST_F(ArmatureSkeletonParticleDrawTest, SkeletonSlotDrawsItsRegionOnItsBone) {
    SkeletonAnimation* skeleton = SkeletonAnimation::createWithJsonFile(animtest::dataPath("testskel.json"),
                                                                        animtest::dataPath("testskel.atlas"));
    ASSERT_NE(skeleton, nullptr);
    skeleton->setPosition(400, 400);
    skeleton->setScale(5);  // the 20 x 40 attachment at (0, 10): 100 x 200 around (400, 450)
    scene_->addChild(skeleton);
    FramePixels f = drawFrame();
    saveIfAsked("skeleton");
    EXPECT_TRUE(isColor(f.at(400, 450), 0, 0, 255));
    EXPECT_TRUE(isColor(f.at(355, 540), 0, 0, 255));
    EXPECT_TRUE(isBlack(f.at(460, 450)));
    EXPECT_TRUE(isBlack(f.at(400, 560)));
}

TEST_F(ArmatureSkeletonParticleDrawTest, ParticlesLightTheFrameAroundTheirEmitter) {
    ParticleSystem* system = ParticleSystem::create(animtest::dataPath("orbit.plist"));
    ASSERT_NE(system, nullptr);
    system->setPosition(400, 640);
    system->setScale(3);
    scene_->addChild(system);
    FramePixels f;
    for (int i = 0; i < 60; ++i) f = drawFrame();
    saveIfAsked("particles");
    EXPECT_GT(litPixels(f, 100, 340, 700, 940), 20);
    EXPECT_EQ(litPixels(f, 0, 0, 100, 100), 0);
}
