/*
 * Checks the dialog that grants rewards and celebrates them one by one. Creating it already writes
 * the store, adds the lives and posts the notifications; putting it into the scene and running
 * frames only plays the show. The tests therefore read the store right after creation, then step
 * through the timeline at 60 frames a second. Observers registered in SetUp collect the
 * notifications in posted_, in the order of posting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cells/CellArt.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/NotificationCenter.h"
#include "rewards/GetReward.h"
#include "rewards/GetRewardLayers.h"
#include "tests/progress/ProgressFixture.h"

namespace {

const char* const kNotifications[] = {"_coin_reward", "_color_reward", "_bomb_reward", "_vine_reward"};

class GetRewardLayersTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        scene_ = runEmptyScene();
        engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
        for (const char* name : kNotifications)
            centre.addObserver(this, name, [this, name](engine::Ref*) { posted_.push_back(name); });
        // Empties the engine's list, so that a test sees only the sounds of its own dialog.
        engine::AudioEngine::getInstance().takePlayed();
    }
    void TearDown() override {
        // The observers capture this, so they have to go before the fixture does; a later post
        // would otherwise call into a dead object.
        for (const char* name : kNotifications) engine::NotificationCenter::getInstance().removeObserver(this, name);
        ProgressFixture::TearDown();
    }
    GetRewardLayers* show(GetRewardLayers* dialog) {
        scene_->addChild(dialog, 20000);
        return dialog;
    }
    // Searches the scene rather than using a dialog pointer, because the dialog removes itself
    // when its show ends and a kept pointer may then dangle.
    bool open() const {
        for (engine::Node* child : scene_->getChildren())
            if (dynamic_cast<GetRewardLayers*>(child)) return true;
        return false;
    }
    static engine::Node* prize(engine::Node* dialog, int k) { return dialog->getChildByName("reward" + std::to_string(k)); }
    static std::string amountShown(engine::Node* prizeNode) {
        return prizeNode ? CellArt::labelText(prizeNode->getChildByName("amount")) : "(none)";
    }
    // Takes the first child that is not the amount label. Unlike amountShown it does not accept
    // null, so the prize must exist.
    static std::string pictureShown(engine::Node* prizeNode) {
        for (engine::Node* child : prizeNode->getChildren())
            if (child->getName() != "amount") return CellArt::contentName(child);
        return "";
    }

    engine::Scene* scene_ = nullptr;
    std::vector<std::string> posted_;
};

TEST_F(GetRewardLayersTest, EachKindIsGrantedAtCreationAndShown) {
    struct Case {
        REWARD_TYPE kind;
        int amount;
        const char* key;  // none: the lives
        // The count after the grant, from a start of 100: 5 coins give 105. It is not looked at
        // when key is null.
        int stored;
        const char* notification;
        const char* shown;
        const char* picture;
    };
    const Case cases[] = {
        {REWARD_COIN, 5, "Coin", 105, "_coin_reward", "5", "CSBs/LevelButtons/coin.png"},
        {REWARD_COLOR, 2, "PROP_COLOR", 102, "_color_reward", "2", "colorBall.png"},
        {REWARD_VINE, 1, "PROP_VINE", 101, "_vine_reward", "1", "Vine.png"},
        {REWARD_BOMB, 3, "PROP_BOMB", 103, "_bomb_reward", "3", "Bomb.png"},
        {REWARD_LIFE, 2, nullptr, 0, nullptr, "2", "CSBs/LevelButtons/heart.png"},
        {REWARD_TWO_HOURS, 1, nullptr, 0, nullptr, " ", "spinHeart2h.png"},
        {REWARD_THIRTY_MINUTES, 1, nullptr, 0, nullptr, " ", "spinHeart30min.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (const char* key : {"Coin", "PROP_COLOR", "PROP_VINE", "PROP_BOMB"}) store().setIntegerForKey(key, 100);
        // The old instance goes before "life" is written, so that no lives or unlimited period
        // from the previous case carry over. One stored life and a reward of 2 make the 3 expected
        // below.
        LifeSystem::destroyInstance();
        store().setIntegerForKey("life", 1);
        posted_.clear();

        // The dialog is not added to the scene and no frame runs before the checks, so whatever
        // they find was done by createWithType itself.
        GetRewardLayers* dialog = GetRewardLayers::createWithType(c.kind, c.amount);
        ASSERT_NE(dialog, nullptr);
        if (c.key) {
            EXPECT_EQ(store().getIntegerForKey(c.key, 0), c.stored);
        }
        // Compares the whole list: exactly one notification for a stored item, none at all for
        // lives.
        EXPECT_EQ(posted_, c.notification ? std::vector<std::string>{c.notification} : std::vector<std::string>{});
        if (c.kind == REWARD_LIFE) {
            EXPECT_EQ(LifeSystem::getInstance()->getLife(), 3);
        }
        if (c.kind == REWARD_TWO_HOURS || c.kind == REWARD_THIRTY_MINUTES) {
            EXPECT_FALSE(LifeSystem::getInstance()->isTimeOne);
            // The period is in seconds: 2 x 3600 = 7200, and 30 x 60 = 1800.
            EXPECT_EQ(LifeSystem::getInstance()->unlimitedPeriod, c.kind == REWARD_TWO_HOURS ? 7200 : 1800);
        }
        engine::Node* first = prize(dialog, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(amountShown(first), c.shown);
        EXPECT_EQ(pictureShown(first), c.picture);
        EXPECT_EQ(first->getScale(), 0.f) << "the prize pops up from nothing";
        // This dialog never had a parent whose removal would clean it up, so the loop does it
        // before the next case.
        dialog->cleanup();
    }
}

TEST_F(GetRewardLayersTest, ASingleRewardCelebratesThenLeavesAfterItsFade) {
    GetRewardLayers* dialog = show(GetRewardLayers::createWithType(REWARD_COIN, 5));
    std::vector<std::string> sounds;
    for (const auto& s : engine::AudioEngine::getInstance().takePlayed()) sounds.push_back(s.path);
    EXPECT_EQ(sounds, std::vector<std::string>{"Sounds/reward.mp3"});
    EXPECT_NE(dialog->getChildByName("rays"), nullptr);
    runFrames(18);  // three squash steps of 0.1 s
    EXPECT_FLOAT_EQ(prize(dialog, 0)->getScale(), 1.5f);
    // Frame counts are written as the target less what has already run: 201 frames are 3.35 s. The
    // fade lasts from 3.0 s to 3.7 s, so half of 255 is left; the tolerance of 8 allows about one
    // frame of drift.
    runFrames(201 - 18);  // 3.35 s: halfway through the fade
    ASSERT_TRUE(open());
    EXPECT_NEAR(dialog->getDisplayedOpacity(), 128, 8);
    runFrames(18);  // 3.65 s
    EXPECT_TRUE(open());
    // 201 + 18 + 6 = 225 frames, or 3.75 s.
    runFrames(6);  // past 3.7 s
    EXPECT_FALSE(open());
}

TEST_F(GetRewardLayersTest, AListGrantsEverythingAtOnceAndShowsOneAfterAnother) {
    store().setIntegerForKey("Coin", 10);
    std::vector<GetReward*> list = {GetReward::create(REWARD_COIN, 50), GetReward::create(REWARD_BOMB, 2)};
    GetRewardLayers* dialog = show(GetRewardLayers::createWithType(list));
    // Both rewards are in the store before a frame has run: 10 + 50 coins, and 2 bombs although
    // their prize appears only 3 s later.
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 60);
    EXPECT_EQ(store().getIntegerForKey("PROP_BOMB", 0), 2);
    EXPECT_EQ(posted_, (std::vector<std::string>{"_coin_reward", "_bomb_reward"}));
    EXPECT_EQ(dialog->rewardCount(), 2u);
    EXPECT_EQ(amountShown(prize(dialog, 0)), "50");
    EXPECT_EQ(prize(dialog, 1), nullptr);

    runFrames(60 * 3 - 6);  // just before 3 s: the first is leaving, the second not there yet
    EXPECT_EQ(prize(dialog, 1), nullptr);
    // Frame 180, exactly 3 s: the first prize is gone and the second is there in the same frame,
    // so they are never seen together.
    runFrames(6);
    EXPECT_EQ(prize(dialog, 0), nullptr);
    ASSERT_NE(prize(dialog, 1), nullptr);
    EXPECT_EQ(amountShown(prize(dialog, 1)), "2");
    EXPECT_EQ(pictureShown(prize(dialog, 1)), "Bomb.png");

    // The second prize starts at 3 s and needs the same 3.7 s as a single one, so the end falls at
    // 6.7 s. This stops at frame 396 (6.6 s), and 8 more frames reach 6.73 s.
    runFrames(60 * 3 + 36);  // 6.6 s
    EXPECT_TRUE(open());
    runFrames(8);  // past 6.7 s
    EXPECT_FALSE(open());
    EXPECT_EQ(store().getIntegerForKey("Coin", 0), 60) << "nothing is granted twice";
}

// The same kind shows "spinHeart2h.png" when it is created singly; only the list form uses this
// picture. The amount is one space in both forms, not an empty text.
TEST_F(GetRewardLayersTest, UnlimitedLivesInAListUseTheirListPicture) {
    std::vector<GetReward*> list = {GetReward::create(REWARD_TWO_HOURS, 1)};
    GetRewardLayers* dialog = show(GetRewardLayers::createWithType(list));
    EXPECT_EQ(pictureShown(prize(dialog, 0)), "CSBs/LifeRecouse/unlimited.png");
    EXPECT_EQ(amountShown(prize(dialog, 0)), " ");
}

TEST_F(GetRewardLayersTest, TheRewardStaysWhenTheDialogGoesEarly) {
    store().setIntegerForKey("PROP_VINE", 0);
    GetRewardLayers* dialog = show(GetRewardLayers::createWithType(REWARD_VINE, 3));
    dialog->removeFromParent();
    // Five seconds outlast the 3.7 s show, so a late grant or a withdrawal would show up in the
    // count.
    runFrames(60 * 5);
    EXPECT_EQ(store().getIntegerForKey("PROP_VINE", 0), 3);
}

}  // namespace
