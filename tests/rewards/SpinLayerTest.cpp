/*
 * Plays the slot machine with chosen results and checks its payments, reels, countdown and
 * follow-up dialogs. A spin seeds the random generator from the device clock, so setClockFor
 * searches for a second that yields the wanted three numbers and must run just before the tap or
 * video answer that starts the spin. Prizes are booked when the spin starts and shown when the
 * reels stop, so tests read the store first, run the frames and then read it again. The wait
 * between free spins lives in GlobalSchedule and the store, outside the dialog.
 */
#include "rewards/SpinLayer.h"

#include <array>
#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextBMFont.h"
#include "level_ui/StartLayer.h"
#include "platform/SDKNativeEntries.h"
#include "progress/TimeRecorder.h"
#include "rewards/GetRewardLayers.h"
#include "rewards/SpinVideoLayer.h"
#include "tests/rewards/RewardsFixture.h"

namespace {

using Results = std::array<int, 3>;

// The draw seeds the game's generator with the device time in seconds, so
// a clock set to the right second gives the results a test needs.
Results drawAt(uint32_t seconds) {
    engine::seedRandom(seconds);
    Results r{};
    // Draws one number for each reel, in reel order, from the same range and through the same
    // mapping as the machine. A different range or order here would make the predicted results
    // miss.
    for (int& v : r) v = SpinLayer::getNumber(engine::randomInt(0, 399));
    return r;
}

void setClockFor(const Results& wanted) {
    engine::DeviceClock& clock = engine::DeviceClock::getInstance();
    const uint32_t from = static_cast<uint32_t>(clock.nowSeconds());
    // Searches forward from the present second and stops at the first match. Each reel has four
    // equally likely results, so a given triple has a chance of 1 in 64 and normally turns up
    // within a few minutes of clock time.
    for (uint32_t s = from; s < from + 100000; ++s) {
        if (drawAt(s) == wanted) {
            clock.setNowSeconds(s);
            return;
        }
    }
    FAIL() << "no second gives those results";
}

bool hasSound(const std::vector<engine::PlayedSound>& sounds, const std::string& path) {
    for (const auto& s : sounds) {
        if (s.path == path) return true;
    }
    return false;
}

class SpinLayerTest : public RewardsFixture {
protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        // Restarts the shared schedule so that no waiting time leaks in from an earlier test. This
        // and the life count come after the base SetUp, which prepares the store they use.
        GlobalSchedule::start(1, 0);
        // One life is the baseline for the payments: two hearts make it 2, three hearts make it 4.
        store().setIntegerForKey("life", 1);
    }

    SpinLayer* open() {
        SpinLayer* machine = SpinLayer::create();
        map_->addChild(machine, 10000, 3);
        return machine;
    }
    // A missing label and an invisible one read the same, so a test can compare a single string
    // for both the time and its absence.
    std::string countdown(SpinLayer* machine) const {
        engine::TextBMFont* label = machine->getCountdown();
        return label && label->isVisible() ? label->getString() : "(hidden)";
    }
    // Enough time for all three reels to stop and the result dialogs to open, at 60 frames a
    // second.
    static constexpr int kReelsSeconds = 7;
};

}  // namespace

TEST_F(SpinLayerTest, TheFirstSpinEverIsFreeThenTheCountdownShowsTwentyMinutes) {
    SpinLayer* machine = open();
    EXPECT_TRUE(machine->freeSpinReady);
    EXPECT_TRUE(machine->getSpinButton()->isEnabled());
    EXPECT_EQ(countdown(machine), "(hidden)");
    EXPECT_EQ(takeSdkCalls(), (std::vector<std::string>{"UMUserAgent(umeng,spin)", "hasVideo(3)"}));
    engine::AudioEngine::getInstance().takePlayed();

    EXPECT_TRUE(tap("Laohuji/Panel_1/Button_1"));
    EXPECT_FALSE(machine->getSpinButton()->isEnabled());
    EXPECT_EQ(countdown(machine), "20:00");
    EXPECT_EQ(store().getIntegerForKey("Spin_Reward_Last_Date", 0), TimeRecorder::currentDateCode());
    EXPECT_EQ(store().getIntegerForKey("PLAY_SLOT_MACHINE_TASK", 0), 1);
    EXPECT_TRUE(hasSound(engine::AudioEngine::getInstance().takePlayed(), "Sounds/spin_2.mp3"));
    EXPECT_TRUE(tap("Laohuji/Panel_1/Button_1")) << "the button still takes the touch";
    EXPECT_EQ(store().getIntegerForKey("PLAY_SLOT_MACHINE_TASK", 0), 1) << "but spins nothing";
    // 180 frames are three seconds, which takes the countdown from 20:00 to 19:57.
    runFrames(60 * 3);
    EXPECT_EQ(countdown(machine), "19:57");
}

TEST_F(SpinLayerTest, AfterTwentyMinutesLessOneSecondTheSpinComesBackASecondLater) {
    // The stored wait counts only for the same day, so today's date has to be recorded before the
    // schedule is started again.
    TimeRecorder::recordCurrentDate("Spin_Reward_Last_Date");
    store().setIntegerForKey("Spin_Times", 1199);
    GlobalSchedule::start(1, 0);  // reads the count
    SpinLayer* machine = open();
    EXPECT_FALSE(machine->freeSpinReady);
    EXPECT_FALSE(machine->getSpinButton()->isEnabled());
    EXPECT_EQ(countdown(machine), "00:01");
    tap("Laohuji/Panel_1/Button_1");
    EXPECT_EQ(store().getIntegerForKey("PLAY_SLOT_MACHINE_TASK", 0), 0) << "a disabled button spins nothing";

    // One second is 60 frames; the extra frame makes sure the last tick of the countdown has been
    // handled.
    runFrames(61);
    EXPECT_TRUE(machine->freeSpinReady);
    EXPECT_TRUE(machine->getSpinButton()->isEnabled());
    EXPECT_EQ(countdown(machine), "(hidden)");
}

TEST_F(SpinLayerTest, OnTheNextDayTheSpinIsFreeAtOnce) {
    // The date is recorded under the evening clock, and only then does the clock move past
    // midnight. With 300 seconds counted, the same day would still have 15 minutes to wait, so a
    // free spin here can come only from the change of date.
    setClock("2019-03-09T22:00:00");
    TimeRecorder::recordCurrentDate("Spin_Reward_Last_Date");
    setClock("2019-03-10T08:00:00");
    store().setIntegerForKey("Spin_Times", 300);
    GlobalSchedule::start(1, 0);
    SpinLayer* machine = open();
    EXPECT_TRUE(machine->freeSpinReady);
    // The default of -1 tells a count that was reset to 0 from a key that is missing.
    EXPECT_EQ(store().getIntegerForKey("Spin_Times", -1), 0);
    EXPECT_EQ(GlobalSchedule::getPlayTimes(), 0);
}

TEST_F(SpinLayerTest, WhatTheResultsPay) {
    struct Case {
        Results results;
        bool video;
        int coins;
        int lives;
        bool videoOffer;
        bool noGift;
        bool noWinSound;
    };
    // Result 0 is the sale, 1 the video, 2 the coin and 3 the heart. Two coins pay 5 and three pay
    // 15; two hearts give one life and three give three. A pair of sales pays nothing but still
    // keeps the no-win panel and sound away.
    const Case cases[] = {
        {{2, 2, 1}, false, 5, 1, false, false, false},  // two coins
        {{2, 2, 2}, false, 15, 1, false, false, false},
        {{3, 3, 1}, false, 0, 2, false, false, false},  // two hearts: a life
        {{3, 3, 3}, false, 0, 4, false, false, false},
        {{1, 1, 2}, false, 0, 1, true, false, false},   // two videos: the coin offer
        {{0, 0, 3}, false, 0, 1, false, false, false},  // the sale pair comes first
        {{0, 1, 2}, true, 0, 1, false, true, true},     // no pair, a video to offer
        {{0, 1, 2}, false, 0, 1, false, false, true},   // no pair, only the sound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.results[0] << c.results[1] << c.results[2] << " video " << c.video);
        store().setIntegerForKey("Coin", 0);
        store().setIntegerForKey("life", 1);
        // Clearing the date makes the spin free again, since the row before has just used it.
        // Without this, later rows would find the button disabled.
        store().setIntegerForKey("Spin_Reward_Last_Date", 0);
        SpinLayer* machine = open();
        // The answer must arrive after the machine has opened and before the spin. In the other
        // rows none comes, which counts as having no video.
        if (c.video) Java_com_quorvane_QuorvaneSdk_HasCallBack(nullptr, nullptr, 1, 0);
        setClockFor(c.results);
        tap("Laohuji/Panel_1/Button_1");
        EXPECT_EQ(machine->results, c.results);
        // Paid when the spin starts, so nothing can cut the prize off.
        EXPECT_EQ(coins(), c.coins);
        EXPECT_EQ(LifeSystem::getInstance()->getLife(), c.lives);
        engine::AudioEngine::getInstance().takePlayed();

        runFrames(60 * kReelsSeconds);
        EXPECT_FALSE(machine->spinning);
        EXPECT_EQ(coins(), c.coins) << "paid once";
        EXPECT_EQ(LifeSystem::getInstance()->getLife(), c.lives);
        // A reward dialog is expected just when something was paid: coins above 0, or lives above
        // the starting 1.
        EXPECT_EQ(all<GetRewardLayers>(machine).size(), c.coins || c.lives > 1 ? 1u : 0u);
        auto offers = all<SpinVideoLayer>(machine);
        EXPECT_EQ(offers.size(), c.videoOffer ? 1u : 0u);
        if (!offers.empty()) {
            EXPECT_EQ(offers.front()->coins(), 15);
        }
        EXPECT_EQ(count("no_gift/Button_2"), c.noGift ? 1u : 0u);
        EXPECT_EQ(hasSound(engine::AudioEngine::getInstance().takePlayed(), "Sounds/spin_3.mp3"), c.noWinSound);
        // The next row opens its own machine, and the searches by path and by type must not find
        // this one as well.
        machine->removeFromParent();
    }
}

TEST_F(SpinLayerTest, TheReelsRestOnTheirResultsAlsoAfterAVideoSpin) {
    const char* shown[4] = {"spinSale.png", "spinVideo.png", "Coin.png", "spinHeart.png"};
    // Finds the sprite resting within half a unit of y 120 and names it by the frame it shows. A
    // reel that stopped between symbols gives "nothing".
    auto symbolInWindow = [&](SpinLayer* machine, int reel) -> std::string {
        for (engine::Sprite* s : machine->getReel(reel)) {
            if (std::fabs(s->getPositionY() - 120) < 0.5f) {
                for (const char* name : {"spinHeart.png", "spinSale.png", "spinVideo.png", "Coin.png"}) {
                    if (s->isFrameDisplayed(engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name))) return name;
                }
            }
        }
        return "nothing";
    };
    SpinLayer* machine = open();
    for (int reel = 0; reel < 3; ++reel) EXPECT_EQ(symbolInWindow(machine, reel), "spinSale.png");
    Java_com_quorvane_QuorvaneSdk_HasCallBack(nullptr, nullptr, 1, 0);
    setClockFor({0, 1, 2});
    tap("Laohuji/Panel_1/Button_1");
    runFrames(60 * kReelsSeconds);
    // The results 0, 1, 2 equal the reel numbers, which is why the reel can index the symbol names
    // directly.
    for (int reel = 0; reel < 3; ++reel) EXPECT_EQ(symbolInWindow(machine, reel), shown[reel]);

    // The no-win panel: a spin for a video.
    takeSdkCalls();
    ASSERT_TRUE(tap("no_gift/Button_2"));
    EXPECT_EQ(count("no_gift/Button_2"), 0u);
    EXPECT_EQ(takeSdkCalls(), std::vector<std::string>{"showVideo(3)"});
    // The video's reward callback starts the second spin at once, so the clock has to be set
    // before it.
    setClockFor({3, 2, 3});
    Java_com_quorvane_QuorvaneSdk_VideoCallBack(nullptr, nullptr, 1, 0);
    EXPECT_EQ(store().getIntegerForKey("PLAY_SLOT_MACHINE_TASK", 0), 2);
    EXPECT_EQ(machine->results, (Results{3, 2, 3}));
    // The two hearts are on the outer reels, which shows that a pair need not be adjacent.
    EXPECT_EQ(LifeSystem::getInstance()->getLife(), 2);
    runFrames(60 * kReelsSeconds);
    EXPECT_EQ(symbolInWindow(machine, 0), "spinHeart.png");
    EXPECT_EQ(symbolInWindow(machine, 1), "Coin.png");
    EXPECT_EQ(symbolInWindow(machine, 2), "spinHeart.png");
    // Had the wait gone on from the first spin, the count would be about 14 instead of 7.
    EXPECT_EQ(GlobalSchedule::getPlayTimes(), kReelsSeconds) << "the wait started again with the video spin";
}

TEST_F(SpinLayerTest, ClosingMidSpinKeepsThePrizeAndPaysItOnce) {
    store().setIntegerForKey("CURR_LEVEL", 7);
    SpinLayer* machine = open();
    setClockFor({2, 2, 2});
    tap("Laohuji/Panel_1/Button_1");
    EXPECT_EQ(coins(), 15);
    // One second in, the reels are still turning, but the 15 coins are already in the store.
    runFrames(60);
    EXPECT_TRUE(machine->spinning);
    ASSERT_TRUE(tap("Laohuji/Panel_1/Button_5"));
    // The machine is gone as soon as the tap returns, so its pointer must not be used from here
    // on.
    EXPECT_TRUE(all<SpinLayer>().empty());
    ASSERT_EQ(all<StartLayer>().size(), 1u);
    EXPECT_EQ(all<StartLayer>().front()->getLevel(), 8);
    EXPECT_EQ(all<GetRewardLayers>().size(), 1u) << "the prize shows over the map";
    runFrames(60 * kReelsSeconds);
    EXPECT_EQ(coins(), 15);
    EXPECT_TRUE(all<GetRewardLayers>().empty());
}

TEST_F(SpinLayerTest, ResultNumbers) {
    // Each result covers a hundred values, checked at both ends of its range. Values outside 0 to
    // 399 fall back to 0.
    const std::pair<int, int> cases[] = {{0, 0},   {99, 0},  {100, 1}, {199, 1}, {200, 2},
                                         {299, 2}, {300, 3}, {399, 3}, {400, 0}, {-1, 0}};
    for (auto [value, result] : cases) EXPECT_EQ(SpinLayer::getNumber(value), result) << value;
}
