#include <cstring>

#include "board/BubbleClear.h"
#include "cells/AnimationPool.h"
#include "cells/BuyPropLayer.h"
#include "cells/CellArt.h"
#include "cells/PopCell.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/NotificationCenter.h"
#include "rewards/AchievementSystem.h"

// The boosters in the launcher. A booster is paid for when it is loaded and
// given back when it is cancelled, or when the level is left before it was
// fired; once fired it stays spent. The bubble it replaced waits hidden and
// returns afterwards.

namespace {

constexpr int kCurrentBubbleTag = 200000;
constexpr float kLauncherY = 270.f;
constexpr int kPropBubbleZ = 2;
constexpr int kBuyDialogZ = 50000;

struct Booster {
    char kind;
    const char* countKey;
    const char* notification;
    BUY_PROP_TYPE buyType;
    const char* analytics;
    TaskType task;
};

// In the order of the bottom bar's slots.
constexpr Booster kBoosters[3] = {
    {'Z', "PROP_COLOR", "_color_reward", BUY_PROP_COLOR, "color", TaskType::USE_COLOR_PORP},
    {'!', "PROP_BOMB", "_bomb_reward", BUY_PROP_BOMB, "bomb", TaskType::USE_BOMB_PROP},
    {'t', "PROP_VINE", "_vine_reward", BUY_PROP_VINE, "vine", TaskType::USE_VINE_PROP},
};

bool& armedFlag(BubbleClear& board, size_t slot) {
    switch (slot) {
        case 0: return board.colourPropArmed;
        case 1: return board.bombPropArmed;
        default: return board.vinePropArmed;
    }
}

bool anyArmed(const BubbleClear& board) { return board.colourPropArmed || board.bombPropArmed || board.vinePropArmed; }

/// Moves a booster's stock by delta and tells the displays.
int changeStock(size_t slot, int delta) {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    int owned = store.getIntegerForKey(kBoosters[slot].countKey, 0) + delta;
    store.setIntegerForKey(kBoosters[slot].countKey, owned);
    engine::NotificationCenter::getInstance().postNotification(kBoosters[slot].notification);
    return owned;
}

/// The header above the next-bubble box (the launcher keeps no reference).
engine::Node* nextBoxHeader(BubbleClear& board) {
    for (engine::Node* child : board.getChildren())
        if (CellArt::contentName(child) == "BoxHeader.png") return child;
    return nullptr;
}

/// The launcher's box, its header, the moves button and the next bubble
/// make way for the booster while it is loaded.
void showLauncherBox(BubbleClear& board, bool shown) {
    for (engine::Node* node : {board.movesButton, board.nextBox, nextBoxHeader(board)})
        if (node) node->setVisible(shown);
}

}  // namespace

void BubbleClear::onPropSlot(int slot) {
    if (slot < 0 || slot > 2 || !inputEnabled || turnRunning) return;
    // One booster at a time, and never over a won level or an empty
    // launcher: after a booster shot that made the fifth burst in a row, the
    // spent bubble waits hidden until the free bomb takes its place.
    if (won || anyArmed(*this) || !currentBubble || !currentBubble->isVisible()) return;
    const Booster& booster = kBoosters[slot];
    if (engine::KeyValueStore::getInstance().getIntegerForKey(booster.countKey, 0) < 1) {
        dialogParent()->addChild(BuyPropLayer::createWithType(booster.buyType), kBuyDialogZ);
        return;
    }
    GridGeometry g = geometry();
    savedBubble = currentBubble;
    savedBubble->setVisible(false);
    savedBubble->setTag(-1);
    currentBubble = PopCell::createWithType(booster.kind, -1, -1);
    currentBubble->setTag(kCurrentBubbleTag);
    AnimationPool::sizeCircleTo(currentBubble);
    currentBubble->setPosition({g.W / 2.f, kLauncherY});
    addChild(currentBubble, kPropBubbleZ);
    armedFlag(*this, static_cast<size_t>(slot)) = true;
    propFired = false;
    replaceLineBall();
    usingPropShowUI();
}

void BubbleClear::usingPropShowUI() {
    bool armed = false;
    for (size_t i = 0; i < 3; ++i) {
        if (!armedFlag(*this, i)) continue;
        armed = true;
        int owned = changeStock(i, -1);
        if (propLabels[i]) CellArt::setLabelText(propLabels[i], propCountText(owned));
    }
    if (!armed) return;
    for (engine::Node* holder : propHolders)
        if (holder) holder->setVisible(false);
    showLauncherBox(*this, false);
    if (nextBubble) nextBubble->setVisible(false);
    if (propCancelButton) propCancelButton->setVisible(true);
}

void BubbleClear::backingPropShowUI(bool keep) {
    // A fired booster is the turn's to settle: a cancel meanwhile would hand
    // it back and bring the old bubble over the shot.
    if (propFired && anyArmed(*this)) return;
    bool wasArmed = false;
    for (size_t i = 0; i < 3; ++i) {
        bool& flag = armedFlag(*this, i);
        if (!flag) continue;
        flag = false;
        wasArmed = true;
        int owned = changeStock(i, +1);
        if (propLabels[i]) CellArt::setLabelText(propLabels[i], propCountText(owned));
    }
    propFired = false;
    for (engine::Node* holder : propHolders)
        if (holder) holder->setVisible(true);
    showLauncherBox(*this, true);
    if (propCancelButton) propCancelButton->setVisible(false);
    // The box shows the next bubble only while a step is left for it.
    if (nextBubble) nextBubble->setVisible(movesLeft > 1 && !won);

    if (keep) {
        // The free bomb takes the launcher: the put-aside bubble is not
        // coming back.
        if (savedBubble) savedBubble->removeFromParent();
        savedBubble = nullptr;
        return;
    }
    if (wasArmed && currentBubble) currentBubble->removeFromParent();
    if (!savedBubble) return;
    currentBubble = savedBubble;
    savedBubble = nullptr;
    currentBubble->setTag(kCurrentBubbleTag);
    currentBubble->setVisible(true);
    replaceLineBall();
}

void BubbleClear::onExit() {
    refundArmedProp();
    // Off the tree the board shows no HUD, and its labels may go before it
    // does: it stops listening for stock changes, which a later board posts.
    engine::NotificationCenter& centre = engine::NotificationCenter::getInstance();
    for (const char* name : {"_color_reward", "_bomb_reward", "_vine_reward"}) centre.removeObserver(this, name);
    engine::Layer::onExit();
}

void BubbleClear::refundArmedProp() {
    for (size_t i = 0; i < 3; ++i) {
        bool& flag = armedFlag(*this, i);
        if (!flag) continue;
        flag = false;
        // A booster already on its way was used, whatever ends the level.
        if (!propFired) changeStock(i, +1);
    }
    propFired = false;
}

void BubbleClear::countPropUse(const char* booster) {
    for (const Booster& b : kBoosters)
        if (booster && std::strcmp(booster, b.analytics) == 0) AchievementSystem::getInstance()->addTask(b.task, 1);
}
