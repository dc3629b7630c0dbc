/*
 * Checks the goal banner shown over the board: the layout file chosen for a level type, its fade
 * in and out until it removes itself, and its hold on touches meanwhile. The tests that depend on
 * time add the banner to map_ and move it on with seconds(), since its life runs on simulated
 * time.
 */
#include "level_ui/TargetLayer.h"

#include "engine/anim/LayoutReader.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Layer.h"
#include "tests/level_ui/LevelDialogFixture.h"

namespace {

class TargetLayerTest : public leveltest::LevelDialogFixture {};

TEST_F(TargetLayerTest, WaterLevelsShowTheWaterBannerEveryOtherTypeTheBirds) {
    for (auto [type, file] : {std::pair{2, "CSBs/targetWaterLayer.csb"}, std::pair{1, "CSBs/tagetBirdLayer.csb"},
                              std::pair{0, "CSBs/tagetBirdLayer.csb"}, std::pair{7, "CSBs/tagetBirdLayer.csb"}}) {
        EXPECT_STREQ(TargetLayer::layoutFor(type), file) << "type " << type;
    }
    // The two banners differ: six drops for water, birds for the bird goal.
    TargetLayer* water = TargetLayer::createWithType(2);
    // Neither banner is added to a scene, so the layout must be loaded by createWithType itself.
    TargetLayer* birds = TargetLayer::createWithType(1);
    ASSERT_NE(water->layout, nullptr);
    ASSERT_NE(birds->layout, nullptr);
    EXPECT_NE(water->layout->getChildByName("Panel_1")->getChildByName("drop5"), nullptr);
    EXPECT_NE(birds->layout->getChildByName("Panel_1")->getChildByName("bird0"), nullptr);
}

TEST_F(TargetLayerTest, HangsFromTheTopFadesAndIsGoneAfterItsTime) {
    TargetLayer* banner = TargetLayer::createWithType(2);
    map_->addChild(banner, 99999);
    ASSERT_NE(banner->layout, nullptr);
    // The layout's y plus its height is its top edge, which must meet the top of the screen at
    // 1280.
    EXPECT_FLOAT_EQ(banner->layout->getPositionY() + banner->layout->getContentSize().height, 1280.f);
    EXPECT_EQ(banner->getOpacity(), 0);
    // The waits add up: fully opaque at 0.4 s, partly faded but still attached at 3.1 s, gone by
    // 3.25 s.
    seconds(0.4f);
    EXPECT_EQ(banner->getOpacity(), 255);
    seconds(2.7f);
    EXPECT_EQ(banner->getParent(), map_) << "still fading out";
    EXPECT_LT(banner->getOpacity(), 255);
    seconds(0.15f);
    EXPECT_EQ(childOf<TargetLayer>(map_), nullptr);
}

TEST_F(TargetLayerTest, SwallowsEveryTouchWhileUp) {
    bool reached = false;
    engine::Layer* beneath = engine::Layer::create();
    map_->addChild(beneath, 0);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The assignment also yields true, so this listener would claim the touch as well as note it.
    listener->onTouchBegan = [&reached](engine::Touch*, void*) { return reached = true; };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, beneath);
    map_->addChild(TargetLayer::createWithType(1), 99999);

    auto& events = engine::Director::getInstance().getEventDispatcher();
    // A true result only says that some listener claimed the touch; the flag checked below shows
    // that it wasn't the layer beneath.
    EXPECT_TRUE(events.dispatchTouch(engine::TouchPhase::Began, 1, {400, 200}));
    // Ending touch 1 lets the same id begin again after the banner has gone.
    events.dispatchTouch(engine::TouchPhase::Ended, 1, {400, 200});
    EXPECT_FALSE(reached);
    seconds(3.3f);
    events.dispatchTouch(engine::TouchPhase::Began, 1, {400, 200});
    EXPECT_TRUE(reached) << "the board gets touches once the banner is gone";
}

}  // namespace
