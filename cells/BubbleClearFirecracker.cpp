/*
 * Launches up to three rockets from a firecracker and bursts their targets on arrival. doBaozhu
 * locks the firecracker, plays its animation, draws the targets and gives each a random curved
 * path that two nodes follow, the leader 0.05 s ahead of the rocket. The rest runs in timed
 * actions: trail on at 0.05 s, hit at 1.05 s, clean-up at 2.05 s. A rocket stays in homingNodes
 * from launch to clean-up.
 */
#include <algorithm>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/CellEffects.h"
#include "cells/PopCell.h"
#include "cells/CellKit.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"

// The firecracker shoots three fireworks at random bubbles, on screen
// first. Each rocket chases an invisible leader along a wavy spline (the
// board turns it to face its leader every frame) and bursts its target.

using CellKit::after;

namespace {

constexpr int kTrailTag = 200;
constexpr int kRocketPictureTag = 100;

float between(float lo, float hi) { return static_cast<float>(engine::randomReal(std::min(lo, hi), std::max(lo, hi))); }

// The pick is removed, so one list does not yield the same entry twice. The list must not be
// empty, or the upper index would be -1; doBaozhu checks that before each call.
PopCell* takeRandom(std::vector<PopCell*>& list) {
    size_t i = static_cast<size_t>(engine::randomInt(0, static_cast<int>(list.size()) - 1));
    PopCell* picked = list[i];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    return picked;
}

}  // namespace

void BubbleClear::doBaozhu(PopCell* cracker) {
    if (!cracker || cracker->isCleared || !cellLayer) return;
    cracker->isCleared = true;
    clearedThisTurn = true;
    cracker->setLocalZOrder(100);
    cracker->doBaoZhu();
    emptySlot(cracker);
    setOverTime(1.5f);

    std::vector<PopCell*> onScreenList, all;
    for (auto& row : cellLayer->grid)
        for (PopCell* c : row) {
            // The firecracker locked itself above, so this test also keeps it from choosing
            // itself.
            if (!c || c->isCleared || c->targeted || c->inMatch) continue;
            all.push_back(c);
            if (onScreen(c)) onScreenList.push_back(c);
        }
    std::vector<PopCell*> targets;
    for (int i = 0; i < 3; ++i) {
        if (!onScreenList.empty()) targets.push_back(takeRandom(onScreenList));
        else if (!all.empty()) targets.push_back(takeRandom(all));
    }

    GridGeometry g = geometry();
    engine::Vec2 f = cracker->getPosition();
    float s = f.y + cellLayer->getPositionY();
    // At most three targets are drawn, so the index stays within these three names; more rockets
    // would need more names.
    static const char* const kPictures[] = {"baizhur.png", "baozhuy.png", "baozhub.png"};
    for (size_t i = 0; i < targets.size(); ++i) {
        PopCell* target = targets[i];
        // The target gives up its slot at launch, about a second before the rocket bursts it; aim
        // keeps the bubble alive until then.
        emptySlot(target);
        // Sideways the first bend lies within 100 of the start and the second within 200, both cut
        // off at 0 and g.W: from x = 60 on a width of 720, p1.x falls in 0 to 160 and p2.x in 0 to
        // 260.
        engine::Vec2 p1{between(std::max(0.f, f.x - 100.f), std::min(g.W, f.x + 100.f)),
                        between(s - 100.f <= 0 ? 0.f : f.y - 100.f, s + 100.f > g.H ? g.H : f.y + 300.f)};
        engine::Vec2 p2{between(std::max(0.f, f.x - 200.f), std::min(g.W, f.x + 200.f)),
                        between(s - 200.f <= 0 ? 0.f : f.y, s + 200.f > g.H ? g.H : f.y + 100.f)};
        std::vector<engine::Vec2> path{f, p1, p2, target->getPosition()};

        int n = fireworkCount++;
        engine::Node* leader = engine::Node::create();
        leader->setPosition(f);
        cellLayer->addChild(leader, 200000, n + 1000);
        engine::Node* rocket = engine::Node::create();
        rocket->setPosition(f);
        cellLayer->addChild(rocket, 200000, n + 2000);
        engine::Node* picture = CellArt::frameSprite(kPictures[i]);
        rocket->addChild(picture, 100, kRocketPictureTag);
        homingNodes.push_back(rocket);

        leader->runAction(engine::Sequence::create({engine::CardinalSplineTo::create(1.f, path, -1.f), engine::RemoveSelf::create()}));
        engine::RefPtr<engine::Node> hold(rocket);
        engine::RefPtr<PopCell> aim(target);
        rocket->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.05f), engine::CallFunc::create([hold] {
                 Animations* trail = AnimationPool::getInstance()->getAnAnimations(GAME_EFF_FIREWORK);
                 // Without a trail the rocket flies on bare; the later steps look the trail up by
                 // its tag and cope with finding none.
                 if (!trail) return;
                 trail->removeFromParent();
                 trail->setPosition({0, 0});
                 hold->addChild(trail, 200, kTrailTag);
                 if (trail->particleA) {
                     trail->particleA->setVisible(true);
                     CellArt::restartParticle(trail->particleA);
                 }
             }),
             engine::CardinalSplineTo::create(1.f, path, -1.f), engine::CallFunc::create([this, hold, aim] {
                 auto* trail = dynamic_cast<Animations*>(hold->getChildByTag(kTrailTag));
                 if (trail) {
                     trail->playAction();
                     if (trail->particleA) trail->particleA->setVisible(false);
                 }
                 // Only the picture goes at the hit. The rocket node stays another second because
                 // the trail is its child and has just begun to play.
                 hold->removeChildByTag(kRocketPictureTag);
                 PopCell* t = aim.get();
                 if (t->isSpecial) doAction(t);
                 freeOrBurst(t, false);
             }),
             engine::DelayTime::create(1.f), engine::CallFunc::create([this, hold] {
                 if (auto* trail = dynamic_cast<Animations*>(hold->getChildByTag(kTrailTag))) {
                     trail->inUse = false;
                     trail->removeFromParent();
                 }
                 // Struck from the list before the node leaves the scene, so homingNodes keeps no
                 // finished rocket.
                 homingNodes.erase(std::remove(homingNodes.begin(), homingNodes.end(), hold.get()), homingNodes.end());
                 hold->removeFromParent();
             })}));
    }

    engine::RefPtr<PopCell> self(cracker);
    after(this, 0.5f, [self] {
        self->isCleared = false;
        self->noVoiceClear();
    });
}

void PopCell::doBaoZhu() {
    CellKit::playSound("Sounds/FireworkShot1.ogg");
    // popWaiting means the animation was already taken for this cell, so no second one is. It is
    // set even if take yields nothing, hence the null test before playing.
    if (!popWaiting) {
        CellEffects::take(this, GAME_EFF_FIRECRACKER, 100, CellKit::kPopTag, CellEffects::WhenNoneFree::MakeKept, 111);
        popWaiting = true;
    }
    if (Animations* cracker = attachedEffect(CellKit::kPopTag)) cracker->playAction();
}
