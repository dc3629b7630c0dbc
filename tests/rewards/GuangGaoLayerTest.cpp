/*
 * Checks a dialog whose frame holds either a native advert or the game's own promotion. Which one
 * it is depends on the levels won and on whether the Java side has an advert for placement 7, so
 * both must be set before the dialog is opened. The tests then compare the recorded Java calls,
 * the sounds and the time at which the dialog leaves its opener.
 */
#include "rewards/GuangGaoLayer.h"

#include <algorithm>

#include "tests/rewards/DialogFixture.h"

namespace {

class GuangGaoLayerTest : public DialogFixture {
protected:
    GuangGaoLayer* open() {
        GuangGaoLayer* dialog = GuangGaoLayer::create();
        opener_->addChild(dialog, 10000, 5);
        return dialog;
    }
    // True only when all four parts exist and are visible; a missing part counts as hidden.
    static bool promotionShown(GuangGaoLayer* dialog) {
        for (const char* path : {"zhi/ss", "zhi/c", "zhi/top", "Panel_1/Button_3"}) {
            engine::Node* node = find(dialog, path);
            if (!node || !node->isVisible()) return false;
        }
        return true;
    }
};

TEST_F(GuangGaoLayerTest, TheNativeAdvertTakesTheFrameOnlyPastLevelFive) {
    const struct {
        const char* name;
        int won;
        bool nativeReady;
        bool native;
    } cases[] = {
        {"level 5 won, an advert ready", 5, true, false},
        {"level 6 won, an advert ready", 6, true, true},
        {"level 6 won, no advert", 6, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each row a fresh store and scene. The framework has already called SetUp once and
        // will call TearDown once more at the end, so the pairs stay balanced.
        TearDown();
        SetUp();
        store().setIntegerForKey("CURR_LEVEL", c.won);
        // Comes after SetUp, which installs the silent Java side and would replace this peer.
        if (c.nativeReady) nativeReady({7});
        GuangGaoLayer* dialog = open();
        EXPECT_EQ(dialog->showsNative(), c.native);
        EXPECT_EQ(promotionShown(dialog), !c.native) << "hidden at once when the advert takes the frame";
        takeSdkCalls();
        // 0.55 s is 33 frames; the 6 that follow make 39, which passes the 36 frames of the wait.
        seconds(0.55f);
        EXPECT_TRUE(takeSdkCalls().empty()) << "the advert waits 0.6 s";
        seconds(0.1f);
        EXPECT_EQ(takeSdkCalls(), c.native ? Calls{"showNative(7)"} : Calls{});

        tap(dialog, "Panel_1/guanbi");
        const Calls closing = takeSdkCalls();
        // Without the advert the dialog still asks for one while closing, but sends no hide after
        // the question.
        EXPECT_EQ(closing.back(), c.native ? "hideNative(7)" : "hasNative(7)");
        seconds(0.45f);
        EXPECT_EQ(opener_->getChildrenCount(), 0u);
    }
}

TEST_F(GuangGaoLayerTest, TheAdvertNeverAppearsAfterAnEarlyClose) {
    store().setIntegerForKey("CURR_LEVEL", 12);
    nativeReady({7});
    GuangGaoLayer* dialog = open();
    seconds(0.3f);
    tap(dialog, "Panel_1/guanbi");
    // By now 1.3 s have passed, well beyond the 0.6 s at which the advert was due. The hide is
    // sent even though nothing was shown.
    seconds(1);
    const Calls calls = takeSdkCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showNative(7)"), 0);
    EXPECT_EQ(calls.back(), "hideNative(7)");
    EXPECT_EQ(opener_->getChildrenCount(), 0u);
}

TEST_F(GuangGaoLayerTest, ThePromotionButtonReportsAndTheCloseButtonWorksOnce) {
    GuangGaoLayer* dialog = open();
    EXPECT_TRUE(played(takeSounds(), "Sounds/targetdown.mp3"));
    takeSdkCalls();
    tap(dialog, "Panel_1/Button_3");
    EXPECT_EQ(takeSdkCalls(), Calls{"UMUserAgent(Tindle3,Tindle3)"});
    EXPECT_TRUE(played(takeSounds(), "Sounds/targetUp.mp3"));
    seconds(2);
    EXPECT_EQ(openedOn<GuangGaoLayer>(opener_), dialog) << "the dialog stays";

    auto* close = find<engine::Button>(dialog, "Panel_1/guanbi");
    tap(close);
    EXPECT_TRUE(played(takeSounds(), "Sounds/targetUp.mp3"));
    EXPECT_FALSE(close->isTouchEnabled());
    // The dialog is still there after 21 frames and gone after 27, so the animation ends between
    // 0.35 s and 0.45 s.
    seconds(0.35f);
    EXPECT_EQ(openedOn<GuangGaoLayer>(opener_), dialog) << "the close animation runs first";
    seconds(0.1f);
    EXPECT_EQ(opener_->getChildrenCount(), 0u);
}

TEST_F(GuangGaoLayerTest, WithSoundOffItStaysSilent) {
    // Written before opening, because the opening has a sound of its own that must stay silent
    // too.
    store().setBoolForKey("soundOn", false);
    GuangGaoLayer* dialog = open();
    tap(dialog, "Panel_1/Button_3");
    tap(dialog, "Panel_1/guanbi");
    EXPECT_TRUE(takeSounds().empty());
}

}  // namespace
