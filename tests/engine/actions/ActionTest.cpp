/*
 * Runs actions on nodes of a live scene, steps whole frames of 1/60 s and compares positions,
 * counters and running-action counts with values worked out by hand. The fixture supplies the
 * scene and a node made on demand; a test starts its actions and then calls frames(), which drives
 * the director's main loop and through it the actions. Some tests check timing, paths and eases.
 * Others remove nodes, stop actions or change scenes while actions are under way, and learn from
 * flags set in destructors whether the nodes were freed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/engine/SceneFixture.h"

using namespace engine;

namespace {

class ActionTest : public enginetest::SceneFixture {
protected:
    // Made on first use and added to the running scene, so that its actions step. A test that has
    // the node removed clears node_ if it goes on, since the pointer may then dangle and a later
    // call would return it.
    Node* node() {
        if (!node_) {
            node_ = Node::create();
            scene()->addChild(node_);
        }
        return node_;
    }
    Node* node_ = nullptr;
    // The x position from which the rerun test measures, so that runs begun at different places
    // can be compared.
    float start = 0;
};

TEST_F(ActionTest, DelayThenCallbackFiresInTheFrameWhereTheDelayHasPassed) {
    int firedAtFrame = -1;
    int frame = 0;
    node()->runAction(Sequence::create({DelayTime::create(0.07f), CallFunc::create([&] { firedAtFrame = frame; })}));
    // The call-back reads this counter by reference and so records the number of the frame being
    // stepped.
    for (frame = 1; frame <= 10; ++frame) frames(1);
    // 4 frames are 0.0667 s, 5 frames 0.0833 s: the first frame at or past 0.07 s.
    EXPECT_EQ(firedAtFrame, 5);
}

TEST_F(ActionTest, CallbackAfterWholeFrameDelayFiresExactlyOnThatFrame) {
    int firedAtFrame = -1;
    int frame = 0;
    // Thirty additions of the float 1/60 need not sum to exactly 0.5; rounding must not push the
    // call-back to frame 29 or 31.
    node()->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { firedAtFrame = frame; })}));
    for (frame = 1; frame <= 40; ++frame) frames(1);
    EXPECT_EQ(firedAtFrame, 30);
}

TEST_F(ActionTest, SequenceAndSpawnReachTheirEndPoints) {
    node()->setPosition(0, 0);
    // The first move has an absolute target and the second a relative offset, which counts from
    // where the first one ended.
    node()->runAction(Sequence::create({MoveTo::create(0.5f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 50))}));
    frames(30);
    EXPECT_NEAR(node()->getPositionX(), 100, 1e-3);
    // The first half second belongs wholly to MoveTo, so y has not begun to change.
    EXPECT_NEAR(node()->getPositionY(), 0, 1e-3);
    frames(30);
    EXPECT_NEAR(node()->getPositionY(), 50, 1e-3);

    Node* other = Node::create();
    scene()->addChild(other);
    // A spawn lasts as long as its longest part, here the rotation of 1 s. The shorter parts end
    // at 0.25 s and 0.5 s and must hold their final values until then.
    other->runAction(Spawn::create({ScaleTo::create(0.25f, 2.0f), RotateBy::create(1.0f, 90), FadeTo::create(0.5f, 0)}));
    frames(15);
    EXPECT_NEAR(other->getScale(), 2.0f, 1e-4);
    EXPECT_GT(other->getNumberOfRunningActions(), 0);
    frames(45);
    EXPECT_NEAR(other->getRotation(), 90, 1e-3);
    EXPECT_EQ(other->getOpacity(), 0);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, LeftOverFrameTimeCarriesIntoTheNextAction) {
    node()->setPosition(0, 0);
    // 0.01 s of delay leaves most of the first frame to the move.
    node()->runAction(Sequence::create({DelayTime::create(0.01f), MoveBy::create(1.0f, Vec2(600, 0))}));
    frames(1);
    // The frame has 1/60 - 0.01 = 0.0067 s left after the delay, which at 600 units per second is
    // 4 units. If the rest were dropped, x would still be 0.
    EXPECT_NEAR(node()->getPositionX(), 600 * (1.0f / 60 - 0.01f), 0.01);
}

TEST_F(ActionTest, BezierPositionsAtChosenTimes) {
    node()->setPosition(0, 0);
    // Two control points, then the end point. At half time x is 37.5 + 12.5 = 50 and y is 37.5 +
    // 37.5 = 75.
    BezierConfig c{Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)};
    node()->runAction(BezierTo::create(1.0f, c));
    frames(30);  // t = 0.5: 3/8 (p1 + p2) + 1/8 p3
    EXPECT_NEAR(node()->getPositionX(), 0.375f * 100 + 0.125f * 100, 1e-2);
    EXPECT_NEAR(node()->getPositionY(), 0.375f * 200, 1e-2);
    frames(30);
    EXPECT_NEAR(node()->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node()->getPositionY(), 0, 1e-3);
}

TEST_F(ActionTest, CardinalSplinePassesThroughItsPoints) {
    std::vector<Vec2> pts = {Vec2(0, 0), Vec2(100, 0), Vec2(100, 100), Vec2(0, 100)};
    // Three segments of equal share: points at t = 0, 1/3, 2/3, 1.
    for (int i = 0; i < 4; ++i) {
        Vec2 p = CardinalSplineTo::positionAt(pts, 0.5f, float(i) / 3);
        EXPECT_NEAR(p.x, pts[i].x, 1e-3);
        EXPECT_NEAR(p.y, pts[i].y, 1e-3);
    }
    // Between points the curve bends outwards past the straight chord.
    Vec2 mid = CardinalSplineTo::positionAt(pts, 0.5f, 0.5f);
    // Half time falls in the middle segment, from (100, 0) to (100, 100), whose chord has x = 100
    // throughout.
    EXPECT_GT(mid.x, 100);
    node()->setPosition(10, 10);
    // The whole path is shifted by the node's position (10, 10). At 0.6 s for three segments each
    // takes 12 frames, so the node passes (110, 10) and ends at (10, 110).
    node()->runAction(CardinalSplineBy::create(0.6f, pts, 0.5f));
    frames(12);  // t = 1/3: second point, relative to the start
    EXPECT_NEAR(node()->getPositionX(), 110, 0.5);
    EXPECT_NEAR(node()->getPositionY(), 10, 0.5);
    frames(24);
    EXPECT_NEAR(node()->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(node()->getPositionY(), 110, 1e-3);
}

TEST_F(ActionTest, EasesRemapProgress) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; their
        // spelled-out return type makes them match it exactly.
        ActionInterval* (*make)(ActionInterval*);
        // Share of the way covered at t = 0.25. With rate 2, easing in gives 0.25 squared =
        // 0.0625, or x = 62.5, and easing out gives the square root, 0.5, or x = 500.
        float expectedAtQuarter;
    };
    const Case cases[] = {
        {"sine in", [](ActionInterval* a) -> ActionInterval* { return EaseSineIn::create(a); }, 1 - std::cos(0.25f * kPi / 2)},
        {"sine out", [](ActionInterval* a) -> ActionInterval* { return EaseSineOut::create(a); }, std::sin(0.25f * kPi / 2)},
        {"sine in-out", [](ActionInterval* a) -> ActionInterval* { return EaseSineInOut::create(a); }, -0.5f * (std::cos(kPi * 0.25f) - 1)},
        {"in rate 2", [](ActionInterval* a) -> ActionInterval* { return EaseIn::create(a, 2); }, 0.0625f},
        {"out rate 2", [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 2); }, 0.5f},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        scene()->addChild(n);
        n->setPosition(0, 0);
        n->runAction(c.make(MoveTo::create(1.0f, Vec2(1000, 0))));
        frames(15);
        EXPECT_NEAR(n->getPositionX(), 1000 * c.expectedAtQuarter, 0.5) << c.name;
        frames(45);
        // Whatever its curve, an ease must end on the full distance.
        EXPECT_NEAR(n->getPositionX(), 1000, 1e-2) << c.name;
    }
}

TEST_F(ActionTest, JumpsRiseAndLand) {
    node()->setPosition(0, 0);
    // Two hops share one second, so each lasts 30 frames and peaks after 15. By then a quarter of
    // the 200 units is covered, hence x = 50 at the full height of 50.
    node()->runAction(JumpBy::create(1.0f, Vec2(200, 0), 50, 2));
    frames(15);  // top of the first hop
    EXPECT_NEAR(node()->getPositionX(), 50, 1e-2);
    EXPECT_NEAR(node()->getPositionY(), 50, 1e-2);
    frames(15);  // between hops, on the ground
    EXPECT_NEAR(node()->getPositionY(), 0, 1e-2);
    frames(30);
    EXPECT_NEAR(node()->getPositionX(), 200, 1e-3);
    EXPECT_NEAR(node()->getPositionY(), 0, 1e-3);

    Node* other = Node::create();
    scene()->addChild(other);
    other->setPosition(10, 10);
    // The hop is added to the straight way from (10, 10) to (50, 90) and is back at zero when the
    // time is up, so the landing point is exact.
    other->runAction(JumpTo::create(0.5f, Vec2(50, 90), 30, 1));
    frames(30);
    EXPECT_NEAR(other->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(other->getPositionY(), 90, 1e-3);
}

TEST_F(ActionTest, RepeatForeverKeepsGoingAndRepeatStops) {
    int count = 0;
    node()->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++count; })})));
    frames(600);  // ten seconds
    // Each lap takes six frames, so 600 frames make 100 laps. Rounding errors or lost time at the
    // lap ends would add up over the ten seconds and change the count.
    EXPECT_EQ(count, 100);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1);

    int repeats = 0;
    Node* other = Node::create();
    scene()->addChild(other);
    other->runAction(Repeat::create(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&] { ++repeats; })}), 3));
    // Three laps need only 9 frames; the rest would expose a fourth.
    frames(60);
    EXPECT_EQ(repeats, 3);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, ActionsDieWithTheirNode) {
    int fired = 0;
    Node* child = Node::create();
    node()->addChild(child);
    child->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++fired; })}));
    // Ten frames are 0.17 s, so the call-back is still pending when the parent goes.
    frames(10);
    node()->removeFromParent();  // the child leaves with its parent
    node_ = nullptr;
    frames(60);
    EXPECT_EQ(fired, 0);
}

TEST_F(ActionTest, RemoveSelfInsideASequenceStopsTheRest) {
    int after = 0;
    node()->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++after; })}));
    node_ = nullptr;
    frames(30);
    EXPECT_EQ(after, 0);
    // The node was the scene's only child, so an empty scene shows that the removal took place.
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(ActionTest, CallbackMayRemoveAndAddNodesThatRunActions) {
    // The victim's action steps after the call-back's in the same frame, so
    // the call-back frees it while the frame's walk has yet to reach it.
    bool victimFreed = false;
    auto* victim = enginetest::WatchedNode::create(victimFreed);
    Node* newcomer = nullptr;
    node()->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
        victim->removeFromParent();
        newcomer = Node::create();
        newcomer->setPosition(0, 0);
        scene()->addChild(newcomer);
        newcomer->runAction(MoveBy::create(0.1f, Vec2(60, 0)));
    })}));
    scene()->addChild(victim);
    victim->runAction(RepeatForever::create(MoveBy::create(0.1f, Vec2(10, 0))));
    // Six frames make up the 0.1 s delay, so the call-back runs in the last of them. It removes
    // one target and adds another while the manager is stepping its actions.
    frames(6);
    EXPECT_TRUE(victimFreed);
    ASSERT_NE(newcomer, nullptr);
    // The newcomer's move starts with the next frame and ends six frames on.
    EXPECT_EQ(newcomer->getPositionX(), 0);
    frames(6);
    EXPECT_NEAR(newcomer->getPositionX(), 60, 1e-3);
    EXPECT_EQ(newcomer->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, NodeFreedWhileItsSequenceIsMidStep) {
    // Actions of nodes outside the scene (left by others) are not ours to count.
    const size_t actionsBefore = Director::getInstance().getActionManager().size();
    struct Case {
        const char* name;
        bool removeParent;  // the call-back takes the node's parent away, not the node
    };
    for (Case c : {Case{"node removed", false}, Case{"parent removed", true}}) {
        Node* parent = Node::create();
        scene()->addChild(parent);
        bool freed = false;
        auto* n = enginetest::WatchedNode::create(freed);
        parent->addChild(n);
        int after = 0;
        // Removing the node ends its actions while this lambda, which belongs to one of them, is
        // still running. The sequence has to outlive the call and then must not step its remaining
        // parts. The pointers n and parent are captured by value.
        n->runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&, n, parent] {
            if (c.removeParent) {
                parent->removeFromParent();
            } else {
                n->removeFromParent();
            }
        }), CallFunc::create([&] { ++after; }), MoveBy::create(1.0f, Vec2(10, 0))}));
        frames(3);
        EXPECT_TRUE(freed) << c.name;
        // A further second gives any part left behind time to run and show up in the counter.
        frames(60);
        EXPECT_EQ(after, 0) << c.name;
    }
    // An entry kept for a freed node would leave the manager's count higher than before.
    EXPECT_EQ(Director::getInstance().getActionManager().size(), actionsBefore);
}

TEST_F(ActionTest, RemoveSelfInsideASpawnStopsEveryPartAndFreesTheNode) {
    // Actions of nodes outside the scene (left by others) are not ours to count.
    const size_t actionsBefore = Director::getInstance().getActionManager().size();
    struct Case {
        const char* name;
        bool removeFirst;  // RemoveSelf is the spawn's first part, at once
    };
    for (Case c : {Case{"after a delay", false}, Case{"first, at once", true}}) {
        bool freed = false;
        auto* n = enginetest::WatchedNode::create(freed);
        scene()->addChild(n);
        n->setPosition(0, 0);
        float lastX = -1;
        int after = 0;
        FiniteTimeAction* removal = c.removeFirst
            ? static_cast<FiniteTimeAction*>(RemoveSelf::create())
            : Sequence::create({DelayTime::create(0.1f), CallFunc::create([&, n] { lastX = n->getPositionX(); }),
                                RemoveSelf::create()});
        FiniteTimeAction* move = MoveBy::create(1.0f, Vec2(600, 0));
        // Parts step in the order given. With the removal first, the move comes up for a node that
        // has already left the tree; with the move first, the removal comes after the move has
        // stepped in that frame.
        Spawn* spawn = c.removeFirst ? Spawn::create({removal, move}) : Spawn::create({move, removal});
        n->runAction(Sequence::create({spawn, CallFunc::create([&] { ++after; })}));
        frames(10);
        EXPECT_TRUE(freed) << c.name;
        if (!c.removeFirst) {
            // The move steps before the call-back within the sixth frame, so x is already 600 *
            // 0.1 = 60. In the reverse order it would read 50.
            EXPECT_NEAR(lastX, 60, 1e-2) << c.name;
        }
        frames(60);
        EXPECT_EQ(after, 0) << c.name;
    }
    EXPECT_EQ(Director::getInstance().getActionManager().size(), actionsBefore);
}

TEST_F(ActionTest, CallbackMayStopItsOwnActionsAndStartNewOnes) {
    int ticks = 0;
    node()->setPosition(0, 0);
    node()->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
        ++ticks;
        // This stops the very repeat that is calling, so it must not start another lap. The move
        // started next must survive, as it was added after the stop.
        node()->stopAllActions();
        node()->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
    })})));
    frames(60);
    // A repeat that went on would have ticked again within the second; the new move needs only 0.5
    // s of it.
    EXPECT_EQ(ticks, 1);
    EXPECT_NEAR(node()->getPositionX(), 100, 1e-3);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0);
}

TEST_F(ActionTest, NodesOfAReplacedOrEndedSceneAreFreedAtOnce) {
    // The driver and the tests change scenes between frames; the nodes that
    // go must not wait for a later frame (there may be none) to be freed.
    Director& director = Director::getInstance();
    bool replacedFreed = false, endedFreed = false;
    auto* inOld = enginetest::WatchedNode::create(replacedFreed);
    scene()->addChild(inOld);
    inOld->runAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(10, 0))));
    frames(1);
    Scene* next = Scene::create();
    auto* inNext = enginetest::WatchedNode::create(endedFreed);
    next->addChild(inNext);
    inNext->runAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(10, 0))));
    director.replaceScene(next);
    // The replacement is only pending until this call, which carries it out here, between frames.
    director.applyPendingScene();
    EXPECT_TRUE(replacedFreed);
    frames(1);
    // TearDown calls end() again after this, so ending twice has to work.
    director.end();
    EXPECT_TRUE(endedFreed);
}

TEST_F(ActionTest, ActionsWaitWhileTheNodeIsNotRunning) {
    Node* loose = Node::create();
    // Without a parent nothing else holds the node through the frames below, so the test keeps its
    // own reference until the scene has taken the node.
    loose->retain();
    loose->setPosition(0, 0);
    loose->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
    frames(60);
    EXPECT_EQ(loose->getPositionX(), 0);
    scene()->addChild(loose);
    loose->release();
    // The 60 frames spent waiting must not count: the move still takes its full 0.5 s from here
    // and starts at 0.
    frames(30);
    EXPECT_NEAR(loose->getPositionX(), 100, 1e-3);
}

TEST_F(ActionTest, ShowHideTintAndProgress) {
    // A node that also implements PercentageTarget, the interface through which the progress
    // action sets its value.
    struct Bar : Node, PercentageTarget {
        float percent = 0;
        void setPercentage(float p) override { percent = p; }
        float getPercentage() const override { return percent; }
    };
    auto* bar = new Bar;
    bar->autorelease();
    scene()->addChild(bar);
    bar->runAction(ProgressTo::create(1.0f, 80));
    // Hiding takes no time, so the tint has all of its 30 frames, and it must go on although the
    // node is invisible.
    node()->runAction(Sequence::create({Hide::create(), TintTo::create(0.5f, 255, 0, 0)}));
    frames(30);
    // Halfway through the second, the bar stands at half of 80.
    EXPECT_NEAR(bar->percent, 40, 0.01);
    EXPECT_FALSE(node()->isVisible());
    EXPECT_EQ(node()->getColor(), Color3B(255, 0, 0));
    frames(30);
    EXPECT_NEAR(bar->percent, 80, 1e-3);
}

}  // namespace

namespace {

// A node removed between frames is freed with the frame's pool, even while
// it had actions running: nothing keeps it alive into the next frame.
TEST_F(ActionTest, ARemovedNodeWithActionsIsFreedAtOnce) {
    struct Watched : Node {
        bool* freed = nullptr;
        ~Watched() override { *freed = true; }
    };
    bool freed = false;
    auto* n = new Watched;
    n->freed = &freed;
    n->autorelease();
    scene()->addChild(n);
    n->runAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(10, 0))));
    n->runAction(Sequence::create({DelayTime::create(1.0f), RemoveSelf::create()}));
    frames(3);
    n->removeFromParent();
    // No frame follows the removal, so the test drains the pool itself. Neither the endless move
    // nor the waiting sequence may still hold the node.
    AutoreleasePool::getInstance().drain();
    EXPECT_TRUE(freed);
}

}  // namespace

namespace {

// An action kept by its owner and run again (the idle effects do that)
// plays exactly as a fresh copy would: from its beginning, each time,
// whether it ended or was stopped half way.
TEST_F(ActionTest, AnActionRunAgainPlaysLikeAFreshOne) {
    int fired = 0;
    // This reference keeps the action alive after it ends or is stopped, when the node lets go of
    // it.
    RefPtr<Action> kept(Sequence::create({MoveBy::create(0.5f, Vec2(60, 0)), CallFunc::create([&] { ++fired; })}));
    Node* fresh = Node::create();
    scene()->addChild(fresh);
    // Records x after each frame as an offset from start. Forty frames outlast the 0.5 s move by
    // ten, so the lists also show that the node then stays put.
    auto track = [&](int count) {
        std::vector<float> xs;
        for (int i = 0; i < count; ++i) {
            frames(1);
            xs.push_back(node()->getPositionX() - start);
        }
        return xs;
    };
    node()->setPosition(0, 0);
    node()->runAction(kept.get());
    std::vector<float> first = track(40);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0);

    // Ended: run again from where the node now stands.
    start = node()->getPositionX();
    node()->runAction(kept.get());
    std::vector<float> second = track(40);
    EXPECT_EQ(fired, 2);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(first[i], second[i], 1e-3) << i;

    // Stopped half way, then run again: it starts over, not where it stood.
    start = node()->getPositionX();
    node()->runAction(kept.get());
    frames(10);
    node()->stopAction(kept.get());
    // The stopped run covered 10 of 30 frames, so the node moved from 120 to 140. The new run must
    // cover the full 60 from there and end at 200, not resume and add only the missing 40.
    start = node()->getPositionX();
    node()->runAction(kept.get());
    std::vector<float> third = track(40);
    // Three and not four, because the stopped run never reached its call-back.
    EXPECT_EQ(fired, 3);
    for (size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(first[i], third[i], 1e-3) << i;

    // Running it while it runs changes nothing; another node can take it
    // once it is free.
    node()->runAction(kept.get());
    node()->runAction(kept.get());
    EXPECT_EQ(node()->getNumberOfRunningActions(), 1);
    // Frees the action from its first node; it serves one node at a time, and the next line hands
    // it to another.
    node()->stopAllActions();
    fresh->runAction(kept.get());
    EXPECT_EQ(fresh->getNumberOfRunningActions(), 1);
    EXPECT_EQ(node()->getNumberOfRunningActions(), 0);
}

}  // namespace
