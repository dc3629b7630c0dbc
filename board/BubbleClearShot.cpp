#include <cmath>

#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "board/LineBall.h"
#include "board/RipplePush.h"
#include "cells/AnimationPool.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"

// The shot's flight along the aimed path and its landing, which hands the
// new grid cell to the match search and the specials around it.

namespace {
constexpr float kShotSpeed = 2500.f;  // points per second
constexpr float kLauncherY = 270.f;
constexpr int kCellZ = 1;

/// One ripple of the whole board in one action: every cell moves out by
/// its push in 0.1 s, back by 1.5 times the push in 0.15 s and home in
/// 0.2 s, and may then ripple again. One action for all cells keeps the
/// ripple of a full board cheap; each cell is held while it moves, and one
/// that left the scene, or whose ripple was stopped, is left alone.
class RippleAction : public engine::ActionInterval {
public:
    struct Wave {
        engine::RefPtr<PopCell> cell;
        engine::Vec2 home, push;
    };
    /// Every cell of the waves has just been marked rippling.
    explicit RippleAction(std::vector<Wave> waves)
        : waves_(std::move(waves)), stopsAtStart_(PopCell::rippleStops()), flagsKnown_(true) {
        initWithDuration(0.45f);
    }
    void update(float t) override {
        float s = t * 0.45f;
        // The piece of the move and its factor are the same for every cell:
        // chosen once, a full board's ripple is one tight loop per frame.
        if (t >= 1.f) {
            for (const Wave& w : waves_) {
                if (!w.cell->isRunning() || !w.cell->rippling) continue;
                w.cell->setPosition(w.home);
                w.cell->rippling = false;
            }
        } else if (s <= 0.1f) {
            const float k = s / 0.1f;
            moveEach([k](const Wave& w) { return w.home + w.push * k; });
        } else if (s <= 0.25f) {
            const float k = 1.5f * (s - 0.1f) / 0.15f;
            moveEach([k](const Wave& w) { return w.home + w.push - w.push * k; });
        } else {
            const float k = 0.5f * (s - 0.25f) / 0.2f;
            moveEach([k](const Wave& w) { return w.home - w.push * 0.5f + w.push * k; });
        }
    }
    engine::Action* clone() const override {
        auto* copy = new RippleAction(waves_);
        copy->flagsKnown_ = false;  // its cells may have ended their ripple
        return copy;
    }

private:
    template <class Place>
    void moveEach(Place place) {
        // A cell whose ripple was stopped (a missile that fired, a bat that
        // carries its bubble off) has moves of its own now. Until some
        // ripple is stopped, every cell of this one still ripples (only its
        // own end clears their flags), and the loop reads of each cell only
        // the node's fields that the move writes.
        const bool anyStopped = !flagsKnown_ || PopCell::rippleStops() != stopsAtStart_;
        const size_t n = waves_.size();
        for (size_t i = 0; i < n; ++i) {
            if (i + kAhead < n) {
                const PopCell* ahead = waves_[i + kAhead].cell.get();
                __builtin_prefetch(&ahead->getPosition(), 1);
                if (anyStopped) __builtin_prefetch(&ahead->rippling);
            }
            const Wave& w = waves_[i];
            if (!w.cell->isRunning() || (anyStopped && !w.cell->rippling)) continue;
            w.cell->setPosition(place(w));
        }
    }

    // How far ahead the loop asks for a cell's memory. A full board's cells
    // do not stay in the cache from one frame to the next (the visit walks
    // them all in between); a few dozen cells ahead the loads overlap.
    static constexpr size_t kAhead = 32;
    std::vector<Wave> waves_;
    uint32_t stopsAtStart_;  // PopCell::rippleStops() when the waves were made
    bool flagsKnown_;        // whether every cell was rippling then
};
}  // namespace

void BubbleClear::shootStart(engine::Vec2 touch, engine::Vec2 ball) {
    GridGeometry g = geometry();
    if (!currentBubble || !landingMarker) return;
    float layerY = cellLayer ? cellLayer->getPositionY() : 0.f;
    float slotY = landingMarker->getPositionY() + layerY;

    // Every leg is its own delayed move, all running side by side; each
    // starts when the one before it ends, so the bubble follows the path.
    engine::Vec2 prev{g.W / 2.f, kLauncherY};
    float t = 0;
    const std::vector<engine::Vec2>* points = lineBall ? &lineBall->pathPoints : nullptr;
    if (points) {
        for (size_t i = 1; i < points->size(); ++i) {
            engine::Vec2 p = (*points)[i];
            if (p.y >= slotY) continue;
            float d = getdistanceWithPosition(prev, p) / kShotSpeed;
            currentBubble->runAction(engine::Sequence::create({engine::DelayTime::create(t), engine::MoveTo::create(d, p)}));
            t += d;
            prev = p;
        }
    }
    engine::Vec2 end = landingMarker->getPosition() + engine::Vec2(0, layerY);
    float d = getdistanceWithPosition(prev, end) / kShotSpeed;
    currentBubble->runAction(engine::Sequence::create({engine::DelayTime::create(t), engine::MoveTo::create(d, end)}));
    float total = t + d;

    doTransparent(touch, ball);
    setOverTime(total + 0.5f);
    turnRunning = true;
    runAction(engine::Sequence::create({engine::DelayTime::create(total), engine::CallFunc::create([this] { shootLanding(); })}));
}

void BubbleClear::shootLanding() {
    if (!currentBubble || !landingMarker || !cellLayer) return;
    int r = landingMarker->row, c = landingMarker->col;
    char kind = static_cast<char>(currentBubble->kind);
    currentBubble->setVisible(false);
    if (!GridGeometry::inGrid(r, c)) return;

    PopCell* cell = PopCell::createWithType(kind, r, c);
    cellLayer->addChild(cell, kCellZ);
    cell->inMatch = true;
    // The only cell a shot may land on is a transparent bubble it passed.
    if (PopCell* old = cellLayer->cellAt(r, c)) {
        old->removeFromParent();
        cellLayer->setCell(r, c, nullptr);
    }
    cellLayer->setCell(r, c, cell);
    cell->setTag(r * 100 + c + 100000);
    cell->setPosition(getPositionWithBubbleNode(r, c));
    AnimationPool::sizeCircleTo(cell);

    doShootShakeAction(cell);

    if (kind == '!') {
        doSuperBomb(cell);
        return;
    }
    if (kind == 't') {
        doVine(cell);
        return;
    }
    if (kind == 'Z') colourBallShot = true;
    clearVisited();
    engine::Vec2 slot{static_cast<float>(r), static_cast<float>(c)};
    // The triggers keep this order: a missile next to the shot uses the
    // shot up before a bomb next to it goes off.
    matchBubbleToClear(cell);
    clearBubbles(cell);
    getMissilePlace(cell);
    findVine(slot);
    findBomb(slot);
    findPinecone(cell);
    findSpiritHouse(cell);
    findBaoZhu(cell);
    findCloud(cell);
    findEgg(cell);
    findRadical(cell);
}

void BubbleClear::doShootShakeAction(PopCell* landed) {
    if (!landed || !cellLayer) return;
    float h = geometry().H;
    engine::Vec2 origin = landed->getPosition();
    std::vector<RippleAction::Wave> waves;
    waves.reserve(static_cast<size_t>(cellLayer->getChildrenCount()));
    // Every slot from the last to the first, and the ripple moves them in
    // that order too: the visit of each frame walks the cells in reading
    // order, so the last ones it walked are still in the cache, and the
    // first ones come back in time for the next visit. The cells a few
    // slots ahead are asked for early, so that their memory arrives while
    // these are worked out: on a full board the walk waits on memory more
    // than it computes.
    constexpr int kCols = BubbleNode::kCols, kSlots = BubbleNode::kRows * kCols, kAhead = 8;
    auto slot = [this](int i) { return cellLayer->grid[i / kCols][i % kCols]; };
    for (int i = kSlots - 1; i >= 0; --i) {
        if (i >= kAhead) {
            if (const PopCell* next = slot(i - kAhead)) {
                __builtin_prefetch(&next->rippling);
                __builtin_prefetch(&next->isMissile);
                __builtin_prefetch(&next->getPosition());
            }
        }
        PopCell* cell = slot(i);
        if (!cell || cell->rippling || (cell->isMissile && cell->isCleared)) continue;
        cell->rippling = true;
        engine::Vec2 push = ripplePush(cell->getPosition() - origin, h);
        waves.push_back({cell, cell->getPosition(), push});
    }
    if (waves.empty()) return;
    auto* ripple = new RippleAction(std::move(waves));
    ripple->autorelease();
    runAction(ripple);
}
