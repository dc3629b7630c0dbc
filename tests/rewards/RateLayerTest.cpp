/*
 * Checks the rating dialog's two buttons. Closing it leads on to the start dialog of the level
 * after the last one won, placed on the same parent, while rating only reports to the Java side
 * and leaves the dialog open.
 */
#include "rewards/RateLayer.h"

#include "level_ui/StartLayer.h"
#include "tests/rewards/DialogFixture.h"

namespace {

class RateLayerTest : public DialogFixture {
protected:
    RateLayer* open() {
        RateLayer* dialog = RateLayer::create();
        opener_->addChild(dialog, 10000);
        return dialog;
    }
};

TEST_F(RateLayerTest, ClosingOpensTheNextLevelsStartDialogWhileThereIsOne) {
    const struct {
        const char* name;
        // The next level is won + 1, so 279 leads to 280; with 280 won there is no level left.
        int won;  // -1: "CURR_LEVEL" never written
        int startLevel;  // 0: no start dialog
    } cases[] = {
        {"fresh install", -1, 1},
        {"level 279 won", 279, 280},
        {"every level won", 280, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A row with -1 leaves the key absent, which is not the same as storing 0.
        if (c.won >= 0) store().setIntegerForKey("CURR_LEVEL", c.won);
        RateLayer* dialog = open();
        seconds(0.5f);
        auto* close = find<engine::Button>(dialog, "Panel_1/Button_1");
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(tap(close));
        EXPECT_FALSE(close->isTouchEnabled());
        seconds(0.3f);
        EXPECT_EQ(openedOn<RateLayer>(opener_), dialog) << "still closing";
        // Still there after 18 frames, gone after 30; the start dialog is looked for only then.
        seconds(0.2f);
        EXPECT_EQ(openedOn<RateLayer>(opener_), nullptr);
        StartLayer* start = openedOn<StartLayer>(opener_);
        if (c.startLevel == 0) {
            EXPECT_EQ(start, nullptr);
            EXPECT_EQ(opener_->getChildrenCount(), 0u);
        } else {
            ASSERT_NE(start, nullptr);
            EXPECT_EQ(start->getLevel(), c.startLevel);
            EXPECT_EQ(start->getLocalZOrder(), 10000);
            EXPECT_EQ(start->getTag(), 1);
        }
    }
}

TEST_F(RateLayerTest, RateReportsToTheJavaSideAndTheDialogStays) {
    RateLayer* dialog = open();
    EXPECT_TRUE(takeSounds().empty()) << "the rating dialog opens silently";
    tap(dialog, "Panel_1/Button_4");
    // The list reaches back to SetUp, so opening the dialog made no call of its own.
    EXPECT_EQ(takeSdkCalls(), Calls{"UMUserAgent(rate,rate)"});
    // Far longer than the half second a close takes.
    seconds(3);
    EXPECT_EQ(openedOn<RateLayer>(opener_), dialog);
}

}  // namespace
