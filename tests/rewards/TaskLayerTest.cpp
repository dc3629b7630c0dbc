/*
 * Puts task and achievement progress in the store, opens the task dialog or the strip of the win
 * screen, and checks the rows and what their buttons do. Rows are built from the store on opening,
 * so progress has to be written first. A claim pays and marks the store at once, while the rows
 * are rebuilt a frame or so later; the tests use that gap for double taps and then run two frames
 * to see the new rows. Closing the dialog, or going to a task, leads on to another layer on the
 * map.
 */
#include "rewards/TaskLayer.h"

#include "engine/scene/Director.h"
#include "engine/ui/ScrollView.h"
#include "level_ui/StartLayer.h"
#include "platform/SDKNativeEntries.h"
#include "rewards/GetRewardLayers.h"
#include "rewards/SpinLayer.h"
#include "rewards/Task.h"
#include "rewards/WinTask.h"
#include "rewards/WinTaskLayer.h"
#include "tests/rewards/RewardsFixture.h"

namespace {

class TaskLayerTest : public RewardsFixture {
protected:
    TaskLayer* open(int type) {
        TaskLayer* dialog = TaskLayer::createWithType(type);
        // The map owns the dialog from here on; closing it removes it, so tests look it up again
        // by type instead of keeping the pointer.
        map_->addChild(dialog, 10000, 7);
        return dialog;
    }
    // Row names from the top of the list down.
    static std::vector<std::string> rowNames(TaskLayer* dialog) {
        // The height is stored negated, so an ascending sort puts the highest row first. Rows at
        // equal heights would be ordered by name.
        std::vector<std::pair<float, std::string>> rows;
        for (engine::Node* child : dialog->getScrollView()->getInnerContainer()->getChildren()) {
            // The cast is unchecked and relies on the list's container holding nothing but Task
            // rows.
            rows.emplace_back(-child->getPositionY(), static_cast<Task*>(child)->getEntry().nodeName());
        }
        std::sort(rows.begin(), rows.end());
        std::vector<std::string> names;
        for (auto& row : rows) names.push_back(row.second);
        return names;
    }
};

}  // namespace

TEST_F(TaskLayerTest, EveryShownTaskHasARowTheUnfinishedFirst) {
    // Half of the 20 birds needed. Rows that can be claimed come first, then part-finished ones,
    // then untouched ones, and a claimed row goes last although its ratio is 1.0.
    store().setIntegerForKey("SAVE_BIRDS_TASK", 10);         // 0.5
    store().setIntegerForKey("PLAY_SLOT_MACHINE_TASK", 1);   // 0.5
    store().setIntegerForKey("COMPLETE_LEVEL_TASK", 3);      // 1.0
    store().setBoolForKey("COMPLETE_LEVEL_FINISH", true);    // claimed
    store().setIntegerForKey("DROP_BUBBLES_TASK", 500);      // 1.0
    // This task has progress but gets no row, which the count of zero further down confirms.
    store().setIntegerForKey("BUY_PROPS_TASK", 1);
    TaskLayer* dialog = open(0);
    // A selection sort that swaps: a swap can move a row past others of
    // the same ratio (GET_WATER and CLEAR_BUBBLES move down).
    EXPECT_EQ(rowNames(dialog),
              (std::vector<std::string>{"task_DROP_BUBBLES", "task_PLAY_SLOT_MACHINE", "task_SAVE_BIRDS",
                                        "task_USE_COLOR_PORP", "task_USE_BOMB_PROP", "task_USE_VINE_PROP",
                                        "task_WATCH_VIDEO", "task_GET_WATER", "task_CLEAR_BUBBLES", "task_COMPLETE_ALL",
                                        "task_COMPLETE_LEVEL"}));
    // The first row sits where the list starts, 226 apart.
    auto rows = dialog->getScrollView()->getInnerContainer()->getChildren();
    float top = 0;
    for (engine::Node* row : rows) top = std::max(top, row->getPositionY());
    // The container is 226 * 11 + 120 = 2606 high, so the first row sits 253 below its top edge.
    EXPECT_FLOAT_EQ(top, 2353);
    EXPECT_FLOAT_EQ(dialog->getScrollView()->getInnerContainerSize().height, 226 * 11 + 120);
    EXPECT_EQ(count("task_BUY_PROPS"), 0u);
    EXPECT_EQ(count("task_COMPLETE_LEVEL/ShopBan_16/Button_11_0"), 0u) << "a claimed row has no button";
}

TEST_F(TaskLayerTest, AClaimPaysOnceEvenTappedTwice) {
    store().setIntegerForKey("SAVE_BIRDS_TASK", 20);
    open(0);
    ASSERT_TRUE(tap("task_SAVE_BIRDS/ShopBan_16/Button_11_0"));
    // The old button is still there, so only the finished state written by the first tap can stop
    // a second payment.
    tap("task_SAVE_BIRDS/ShopBan_16/Button_11_0");  // before the list is rebuilt
    EXPECT_EQ(coins(), 5);
    EXPECT_TRUE(store().getBoolForKey("SAVE_BIRDS_FINISH", false));
    EXPECT_EQ(store().getIntegerForKey("COMPLETE_ALL_TASK", 0), 1);
    ASSERT_EQ(all<GetRewardLayers>().size(), 1u);
    // Above the dialog's own 10000, so the reward covers the list.
    EXPECT_EQ(all<GetRewardLayers>().front()->getLocalZOrder(), 20000);
    runFrames(2);
    EXPECT_EQ(count("task_SAVE_BIRDS/ShopBan_16/Button_11_0"), 0u) << "rebuilt: now claimed";
    EXPECT_EQ(count("task_SAVE_BIRDS"), 1u) << "the row stays";
}

TEST_F(TaskLayerTest, AnAchievementClaimRaisesTheTier) {
    store().setIntegerForKey("COMPLETE_LEVEL_ACHIEVE", 25);
    // Twenty-five levels are enough for the tier at degree 1. The claim moves to the next tier
    // without taking progress away, so the row then reads 25 of 40.
    store().setIntegerForKey("COMPLETE_LEVEL_ACHIEVE_DEGREE", 1);
    TaskLayer* dialog = open(1);
    EXPECT_EQ(rowNames(dialog).front(), "achievement_COMPLETE_LEVEL");
    ASSERT_TRUE(tap("achievement_COMPLETE_LEVEL/ShopBan_16/Button_11_0"));
    tap("achievement_COMPLETE_LEVEL/ShopBan_16/Button_11_0");
    EXPECT_EQ(coins(), 10);
    EXPECT_EQ(store().getIntegerForKey("COMPLETE_LEVEL_ACHIEVE_DEGREE", 0), 2);
    runFrames(2);
    // The rows are collected only after the rebuild, which replaces the ones that existed when the
    // button was tapped.
    std::vector<Task*> rows = all<Task>();
    auto row = std::find_if(rows.begin(), rows.end(),
                            [](Task* t) { return t->getEntry().nodeName() == "achievement_COMPLETE_LEVEL"; });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ((*row)->getEntry().text, "complete 40 \nlevels");
    EXPECT_EQ((*row)->getEntry().progress, 25);
    EXPECT_EQ((*row)->getEntry().target, 40);
    EXPECT_EQ((*row)->getEntry().state, TaskEntry::State::InProgress);
}

TEST_F(TaskLayerTest, GoOnTheSlotMachineTaskOpensTheSlotMachine) {
    TaskLayer* dialog = open(0);
    // A tap has to land on the button where it shows on the screen, so the list is scrolled until
    // this row is in view.
    dialog->getScrollView()->jumpToBottom();
    ASSERT_TRUE(tap("task_PLAY_SLOT_MACHINE/ShopBan_16/Button_11_0"));
    runFrames(30);
    EXPECT_TRUE(all<TaskLayer>().empty());
    ASSERT_EQ(all<SpinLayer>().size(), 1u);
    EXPECT_EQ(all<SpinLayer>().front()->getTag(), 3);
    // A plain close offers the next level; going to a task must open that task's layer and nothing
    // else.
    EXPECT_TRUE(all<StartLayer>().empty());
}

TEST_F(TaskLayerTest, CloseOffersTheNextLevel) {
    // The highest value that still leaves a level to offer, as 280 is the last one.
    store().setIntegerForKey("CURR_LEVEL", 279);
    open(1);
    ASSERT_TRUE(tap("Renwu/Panel_1/Button_1"));
    runFrames(30);
    EXPECT_TRUE(all<TaskLayer>().empty());
    ASSERT_EQ(all<StartLayer>().size(), 1u);
    EXPECT_EQ(all<StartLayer>().front()->getLevel(), 280);
}

TEST_F(TaskLayerTest, ACoinVideoCountsTheTaskAndTheDailyLimit) {
    TaskLayer* dialog = open(0);
    // Drops the calls made while opening, so that the comparison sees the video request alone.
    takeSdkCalls();
    dialog->playVideo();
    EXPECT_EQ(takeSdkCalls(), std::vector<std::string>{"showVideo(0)"});
    Java_com_quorvane_QuorvaneSdk_VideoCallBack(nullptr, nullptr, 1, 0);
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(store().getIntegerForKey("WATCH_VIDEO_TASK", 0), 1);
    EXPECT_EQ(store().getIntegerForKey("watchTimes", 0), 1);
    EXPECT_EQ(takeSdkCalls(), std::vector<std::string>{"UMUserAgent(video,video_coin)"});

    // Puts the count at the daily limit directly. The next request must then end before it reaches
    // the SDK.
    store().setIntegerForKey("watchTimes", 3);
    dialog->playVideo();
    EXPECT_TRUE(takeSdkCalls().empty()) << "three a day";
}

TEST_F(TaskLayerTest, TheWinStripClaimsTheLastTierIntoTheRunningScene) {
    store().setIntegerForKey("LOGIN_ACHIEVE", 30);
    // Degree 1 with 30 logins makes the last tier claimable. After the claim the degree is 2 and
    // the row has nothing further to offer, so its button goes.
    store().setIntegerForKey("LOGIN_ACHIEVE_DEGREE", 1);
    store().setIntegerForKey("GET_WATER_TASK", 12);
    WinTaskLayer* strip = WinTaskLayer::create();
    map_->addChild(strip, 100000);
    EXPECT_EQ(all<WinTask>().size(), 15u);
    EXPECT_EQ(count("task_USE_BOMB_PROP/Button_1"), 0u) << "nothing to claim yet";

    ASSERT_TRUE(tap("achievement_LOGIN/Button_1"));
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(store().getIntegerForKey("LOGIN_ACHIEVE_DEGREE", 0), 2);
    ASSERT_EQ(all<GetRewardLayers>().size(), 1u);
    // The reward hangs on the map and not on the strip, and its z of 200000 keeps it above the
    // strip's 100000.
    EXPECT_EQ(all<GetRewardLayers>().front()->getParent(), map_);
    EXPECT_EQ(all<GetRewardLayers>().front()->getLocalZOrder(), 200000);
    // The reward dialog takes every touch until it has gone.
    runFrames(60 * 4);

    // The second claim adds 5 to the 50 coins already paid. It also counts towards the task of
    // completing all the others, which the achievement does not need to do.
    ASSERT_TRUE(tap("task_GET_WATER/Button_1"));
    EXPECT_EQ(coins(), 55);
    EXPECT_TRUE(store().getBoolForKey("GET_WATER_FINISH", false));
    EXPECT_EQ(store().getIntegerForKey("COMPLETE_ALL_TASK", 0), 1);
    runFrames(2);
    EXPECT_EQ(count("achievement_LOGIN/Button_1"), 0u);
    EXPECT_EQ(count("task_GET_WATER/Button_1"), 0u);
    // Claiming takes away buttons, not rows.
    EXPECT_EQ(all<WinTask>().size(), 15u);
}

// The title and the close button stay on the screen and above the list, on
// 3:4 tablets and tall phones alike; the list is drawn over the layout.
TEST_F(TaskLayerTest, TheCloseButtonIsOnScreenAboveTheListAtEveryAspect) {
    for (engine::Size frame : {engine::Size(800, 1280), engine::Size(960, 1280), engine::Size(1080, 2340)}) {
        // Has to come before the dialog is opened, because the layout is worked out from the
        // visible size at that time.
        engine::Director::getInstance().setFrameSize(frame);
        const engine::Size visible = engine::Director::getInstance().getVisibleSize();
        for (int type : {0, 1}) {
            TaskLayer* dialog = open(type);
            runFrames(120);  // the opening motion has ended
            // The list is placed by its lower edge, so its top is that position plus its height.
            const float listTop = dialog->getScrollView()->getPositionY() + dialog->getScrollView()->getContentSize().height;
            for (const char* path : {"Renwu/Panel_1/Button_1", "Renwu/Panel_1/caidai"}) {
                std::vector<engine::Node*> found = runner::findByNamePath(*dialog, path);
                ASSERT_EQ(found.size(), 1u) << path;
                const engine::Size size = found.front()->getContentSize();
                // Converting the middle of the lower and upper edges to the screen takes in the
                // scale and offset of every parent, which the node's own position would miss.
                const engine::Vec2 bottom = engine::Widget::nodeToScreen(*found.front(), engine::Vec2(size.width / 2, 0));
                const engine::Vec2 top = engine::Widget::nodeToScreen(*found.front(), engine::Vec2(size.width / 2, size.height));
                EXPECT_LE(top.y, visible.height) << path << " at " << frame.width << "x" << frame.height;
                EXPECT_GE(bottom.y, listTop) << path << " at " << frame.width << "x" << frame.height;
            }
            // Without this the next round would open its dialog on top of the old one.
            dialog->removeFromParent();
        }
    }
    // The frame size belongs to the shared director and would otherwise carry over into later
    // tests.
    engine::Director::getInstance().setFrameSize(engine::Size(800, 1280));
}
