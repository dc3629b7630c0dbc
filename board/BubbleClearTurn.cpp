#include "board/BubbleClear.h"
#include "board/BubbleNode.h"
#include "board/LineBall.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/KeyValueStore.h"
#include "platform/SDKUtil.h"

// The turn cycle: the settle timer waits for the time every effect asked
// for, runs the late steps, and the judgement then counts the goal and the
// combo, refills the launcher (or delivers the free bomb) and checks the
// steps left.

namespace {
constexpr int kCurrentBubbleTag = 200000;
constexpr float kLauncherY = 270.f;
constexpr float kRefillY = 250.f;
constexpr int kFreeBombCombo = 5;

bool soundOn() { return engine::KeyValueStore::getInstance().getBoolForKey("soundOn", true); }
}  // namespace

void BubbleClear::updateOverAtion(float dt) {
    if (!turnRunning) return;
    if (overTime > 0) overTime -= dt;
    if (overTime > 0) return;
    turnRunning = false;
    overTime = 0;
    if (colourChangePending) changeColorMatch();
    findBubbleToDrop();
    if (overTime > 0) {
        // Someone asked for more time (a re-match, a bat): wait for it.
        turnRunning = true;
        return;
    }
    if (!endTurn()) {
        overAction();
        return;
    }
    runAction(engine::Sequence::create({engine::DelayTime::create(0.6f), engine::CallFunc::create([this] {
        findBubbleToDrop();
        if (overTime <= 0) overAction();
        // An effect of the second check still wants time: let the settle
        // timer finish the turn rather than leave it waiting for nothing.
        else turnRunning = true;
    })}));
}

bool BubbleClear::endTurn() {
    if (!cellLayer) return false;
    float h = geometry().H;
    float layerY = cellLayer->getPositionY();
    // A turntable moves cells between slots: who acts is decided before
    // anyone does, so each acts once, in reading order.
    std::vector<PopCell*> actors;
    for (auto& row : cellLayer->grid)
        for (PopCell* cell : row)
            if (cell && cell->getPositionY() + layerY <= h && (cell->kind == 'R' || cell->isRadial)) actors.push_back(cell);
    for (PopCell* cell : actors) {
        if (cell->kind == 'R') turntableAction(cell);
        else cell->radialTurn();
    }
    haveCellType(nullptr);
    return !actors.empty();
}

bool BubbleClear::haveCellType(PopCell* cell) {
    colourPresent.fill(0);
    if (cellLayer)
        for (auto& row : cellLayer->grid)
            for (PopCell* c : row)
                if (c && PopCell::isColourCode(static_cast<char>(c->kind))) colourPresent[c->kind - '1'] = static_cast<char>(c->kind);
    if (!cell || !PopCell::isColourCode(static_cast<char>(cell->kind))) return false;
    return colourPresent[cell->kind - '1'] != 0;
}

void BubbleClear::overAction() {
    GridGeometry g = geometry();
    addGoodUI();
    dropHeld = false;
    if (nextBubble) nextBubble->setVisible(true);
    waterN();

    if (goalType == 1) recountBirds(true);
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", collected, target);
    if (progressLabel) CellArt::setLabelText(progressLabel, text);
    if (!won && collected >= target) winByClearing();

    // The free bomb brings a step of its own; until it arrives the player is
    // not out of steps, however many are left now.
    bool bombComing = false;
    if (!won) {
        if (clearedThisTurn) {
            comboCount += 1;
            chainLevel += 1;
            colourWeight.fill(1);
        } else {
            comboCount = 0;
            chainLevel = 0;
        }
        setTemperture(comboCount);

        // A loaded booster goes back first, in this order.
        auto takeBooster = [this]() -> const char* {
            if (colourPropArmed) return colourPropArmed = false, "color";
            if (bombPropArmed) return bombPropArmed = false, "bomb";
            if (vinePropArmed) return vinePropArmed = false, "vine";
            return nullptr;
        };

        if (comboCount < kFreeBombCombo) {
            if (currentBubble) currentBubble->removeFromParent();
            currentBubble = nullptr;
            if (const char* booster = takeBooster()) {
                backingPropShowUI(false);
                inputEnabled = true;
                SDKUtil::getInstance()->addUserEvent("use", booster);
                countPropUse(booster);
                return;
            }
            if (nextBubble && nextBubble->isColour && !haveCellType(nextBubble)) {
                PopCell* gone = nextBubble;
                nextBubble = randomCell();
                AnimationPool::sizeCircleTo(nextBubble);
                nextBubble->setPosition({g.W / 2.f + 200.f, 220.f});
                addChild(nextBubble, 998);
                gone->removeFromParent();
            }
            launcherReady = false;
            PopCell* coming = nextBubble;
            if (coming) {
                coming->runAction(engine::Sequence::create(
                    {engine::JumpTo::create(0.2f, {g.W / 2.f, kRefillY}, 20.f, 1), engine::CallFunc::create([this] {
                         // A win found meanwhile (a turntable) keeps input off.
                         if (!won) inputEnabled = true;
                         launcherReady = true;
                     })}));
                coming->setTag(kCurrentBubbleTag);
            }
            currentBubble = coming;
            nextBubble = randomCell();
            AnimationPool::sizeCircleTo(nextBubble);
            nextBubble->setPosition({g.W / 2.f + 200.f, 220.f});
            addChild(nextBubble, 998);
            if (movesLeft == 1) {
                nextBubble->setVisible(false);
                if (currentBubble) currentBubble->setVisible(true);
            }
            if (movesLeft <= 5) doGuideFirstTime(GUIDE_MOVE);
            replaceLineBall();
        } else {
            bombComing = true;
            if (const char* booster = takeBooster()) {
                backingPropShowUI(true);
                inputEnabled = true;
                SDKUtil::getInstance()->addUserEvent("use", booster);
            }
            // The bomb arrives at the reward animation's "chuxian" event;
            // without the animation, in the next frame.
            auto deliver = [this] {
                GridGeometry gg = geometry();
                doGuideFirstTime(GUIDE_POWER_BOMB);
                inputEnabled = true;
                if (currentBubble) currentBubble->removeFromParent();
                currentBubble = PopCell::createWithType('!', -1, -1);
                currentBubble->setTag(kCurrentBubbleTag);
                AnimationPool::sizeCircleTo(currentBubble);
                currentBubble->setPosition({gg.W / 2.f, kLauncherY});
                addChild(currentBubble, 998);
                movesLeft += 1;
                if (movesLabel) CellArt::setLabelText(movesLabel, std::to_string(movesLeft));
                // The box shows the next bubble only while a step is left for
                // it: hidden behind a bomb that is the last step, shown again
                // when the bomb's step makes two (it may be swapped up then).
                if (nextBubble) nextBubble->setVisible(movesLeft > 1);
                replaceLineBall();
            };
            if (CellArt::onceAtFrameEvent(rewardArmature, "chuxian", deliver)) CellArt::playArmature(rewardArmature, 0);
            else runAction(engine::CallFunc::create(deliver));
        }
    }

    if (movesLeft <= 0 && !won && !bombComing) openOutOfMoves();
    else if (movesLeft == 1 && nextBubble) nextBubble->setVisible(false);
    autoMove();
}

bool BubbleClear::swapBubbles() {
    if (!launcherReady || !inputEnabled || movesLeft <= 1 || won || !currentBubble || !nextBubble) return false;
    exchangeLauncherBubbles();
    if (soundOn()) engine::AudioEngine::getInstance().playEffect("Sounds/boomerang_swish.mp3");
    return true;
}

void BubbleClear::exchangeLauncherBubbles() {
    if (!currentBubble || !nextBubble) return;
    launcherReady = false;
    inputEnabled = false;
    engine::Vec2 currentPos = currentBubble->getPosition();
    engine::Vec2 nextPos = nextBubble->getPosition();
    PopCell* formerNext = nextBubble;
    formerNext->runAction(engine::Sequence::create({engine::JumpTo::create(0.2f, currentPos, 20.f, 1), engine::CallFunc::create([this] {
                                                        inputEnabled = true;
                                                        launcherReady = true;
                                                    })}));
    currentBubble->runAction(engine::JumpTo::create(0.2f, nextPos, 20.f, 1));
    currentBubble->setTag(-1);
    nextBubble = currentBubble;
    currentBubble = formerNext;
    currentBubble->setTag(kCurrentBubbleTag);
    replaceLineBall();
}
