/*
 * Checks a process-wide list of callbacks keyed by target pointer and name, above all when it
 * changes while a post is running. A post calls the observers of one name in the order they were
 * added and passes on an optional Ref pointer. Changes made from inside a callback differ in
 * effect: a removed observer is skipped in the same post, while an added one waits for the next.
 * Callbacks capture the test's data by reference, so the fixture removes its targets after each
 * test.
 */
#include "engine/base/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::NotificationCenter;
using engine::Ref;

namespace {

class NotificationCenterTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The center outlives the test, and a callback left in it would refer to a calls vector
        // that no longer exists.
        for (const void* t : {static_cast<const void*>(&a), static_cast<const void*>(&b),
                              static_cast<const void*>(&c)})
            nc().removeAllObservers(t);
    }
    static NotificationCenter& nc() { return NotificationCenter::getInstance(); }
    int a = 0, b = 0, c = 0;  // their addresses are the targets
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(NotificationCenterTest, PostCallsTheObserversOfThatNameOnly) {
    nc().addObserver(&a, "_coin_reward", [&](Ref*) { calls.push_back("a coin"); });
    nc().addObserver(&b, "_coin_reward", [&](Ref*) { calls.push_back("b coin"); });
    nc().addObserver(&a, "_bomb_reward", [&](Ref*) { calls.push_back("a bomb"); });
    nc().postNotification("_coin_reward");
    EXPECT_EQ(calls, (std::vector<std::string>{"a coin", "b coin"}));
    calls.clear();
    nc().postNotification("_bomb_reward");
    EXPECT_EQ(calls, (std::vector<std::string>{"a bomb"}));
    calls.clear();
    nc().postNotification("_vine_reward");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(nc().observerCount("_coin_reward"), 2);
}

TEST_F(NotificationCenterTest, PostHandsTheDataToTheObserver) {
    // Starts as a non-null value, so finding nullptr after the first post proves that the callback
    // ran and was given null.
    Ref* seen = reinterpret_cast<Ref*>(0x1);
    nc().addObserver(&a, "n", [&](Ref* data) { seen = data; });
    nc().postNotification("n");
    EXPECT_EQ(seen, nullptr);
    Ref* fake = reinterpret_cast<Ref*>(&c);  // only passed through, never used
    nc().postNotification("n", fake);
    EXPECT_EQ(seen, fake);
}

TEST_F(NotificationCenterTest, RemoveObserverStopsItsCalls) {
    int count = 0;
    nc().addObserver(&a, "n", [&](Ref*) { ++count; });
    nc().addObserver(&a, "m", [&](Ref*) { ++count; });
    nc().postNotification("n");
    nc().removeObserver(&a, "n");
    nc().postNotification("n");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(nc().observerCount("n"), 0);
    nc().postNotification("m");  // the other name of the same target stays
    EXPECT_EQ(count, 2);
}

TEST_F(NotificationCenterTest, RemoveAllObserversOfATarget) {
    nc().addObserver(&a, "_color_reward", [&](Ref*) { calls.push_back("a color"); });
    nc().addObserver(&a, "_bomb_reward", [&](Ref*) { calls.push_back("a bomb"); });
    nc().addObserver(&b, "_bomb_reward", [&](Ref*) { calls.push_back("b bomb"); });
    nc().removeAllObservers(&a);
    nc().postNotification("_color_reward");
    nc().postNotification("_bomb_reward");
    EXPECT_EQ(calls, (std::vector<std::string>{"b bomb"}));
}

TEST_F(NotificationCenterTest, AddingTheSameTargetAndNameAgainReplacesTheCallback) {
    nc().addObserver(&a, "n", [&](Ref*) { calls.push_back("old"); });
    nc().addObserver(&a, "n", [&](Ref*) { calls.push_back("new"); });
    // Target and name together form the key, so adding the pair twice gives one call and not two.
    nc().postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
    EXPECT_EQ(nc().observerCount("n"), 1);
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringAPostIsNotCalledAfterwards) {
    nc().addObserver(&a, "n", [&](Ref*) {
        calls.push_back("a");
        // b comes after a in the running post, so the post must check that an observer is still
        // registered just before calling it.
        nc().removeObserver(&b, "n");
    });
    nc().addObserver(&b, "n", [&](Ref*) { calls.push_back("b"); });
    nc().addObserver(&c, "n", [&](Ref*) { calls.push_back("c"); });
    nc().postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(nc().observerCount("n"), 2);
}

TEST_F(NotificationCenterTest, ObserverMayRemoveItselfDuringThePost) {
    nc().addObserver(&a, "n", [&](Ref*) {
        calls.push_back("a");
        nc().removeObserver(&a, "n");  // destroys the closure's slot; the copy being run lives on
        calls.push_back("a after");
    });
    nc().addObserver(&b, "n", [&](Ref*) { calls.push_back("b"); });
    nc().postNotification("n");
    nc().postNotification("n");
    // The first post gives "a", "a after" and "b"; the second finds only b.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a after", "b", "b"}));
}

TEST_F(NotificationCenterTest, ObserverAddedDuringAPostIsCalledFromTheNextPostOn) {
    nc().addObserver(&a, "n", [&](Ref*) {
        calls.push_back("a");
        // True in the first post only: a is then the sole observer of "n", and adding b below
        // makes it two, so the block does not run again.
        if (nc().observerCount("n") == 1) {
            // Enough additions to make the list grow (and move) under the post.
            for (int i = 0; i < 64; ++i) nc().addObserver(&c + i + 1, "other", [](Ref*) {});
            nc().addObserver(&b, "n", [&](Ref*) { calls.push_back("b"); });
        }
    });
    nc().postNotification("n");
    // b was registered before a's callback returned and still was not called in this post.
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    nc().postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "b"}));
    // TearDown knows only a, b and c, so these 64 targets have to be removed here.
    for (int i = 0; i < 64; ++i) nc().removeAllObservers(&c + i + 1);
    EXPECT_EQ(nc().observerCount("other"), 0);
}

TEST_F(NotificationCenterTest, RemoveAllDuringAPostStopsTheRest) {
    nc().addObserver(&a, "n", [&](Ref*) {
        calls.push_back("a");
        // Removing by target has to reach the running post just as removing by target and name
        // does.
        nc().removeAllObservers(&b);
    });
    nc().addObserver(&b, "n", [&](Ref*) { calls.push_back("b"); });
    nc().postNotification("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(NotificationCenterTest, PostFromInsideAPostReachesEveryObserver) {
    nc().addObserver(&a, "outer", [&](Ref*) {
        calls.push_back("outer");
        // The inner post runs to its end before the outer callback returns, so one post is active
        // inside another.
        nc().postNotification("inner");
    });
    nc().addObserver(&b, "inner", [&](Ref*) {
        calls.push_back("inner");
        // Removes the observer whose callback is still running further up the stack. The second
        // "outer" post then finds no one, so each word appears once.
        nc().removeObserver(&a, "outer");
    });
    nc().postNotification("outer");
    nc().postNotification("outer");
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}
