/*
 * Builds the bottom bar's three holders from one constant table and keeps their count labels in
 * step with the key-value store. A row's number in the table is also its index in the prop arrays
 * and the value a tap passes to onPropSlot. buildPropSlots comes first, once bottomBar exists, and
 * fills those arrays; the count functions then read the store afresh and write to the label kept
 * under the same index, or do nothing while it is null.
 */
#include <string>

#include "board/BubbleClear.h"
#include "cells/CellArt.h"
#include "engine/actions/Actions.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "progress/CommonTool.h"

// The three prop slots of the bottom bar: colour ball, bomb and vine, each a
// holder with its button, a turning halo, the owned count and (bomb and
// vine) a lock until the tutorial has introduced the prop.

namespace {

struct PropSlot {
    const char* picture;
    const char* halo;
    const char* countKey;
    const char* guideKey;  // none: never locked
    float y;
    const char* buttonName;  // what scripts tap
};

// The row order is a contract: colorChange, bombChange and vineChange pass 0, 1 and 2, and xs in
// buildPropSlots lists its places in this same order.
constexpr PropSlot kSlots[3] = {
    {"colorBall.png", "colorBallBg.png", "PROP_COLOR", nullptr, 50.f, "propColor"},
    {"Bomb.png", "BombBg.png", "PROP_BOMB", "guide12", 60.f, "propBomb"},
    {"Vine.png", "VineBg.png", "PROP_VINE", "guide17", 50.f, "propVine"},
};

// Both parts of the spawn last 2 seconds, 2 for the turn and 1 + 1 for the pulse, so they repeat
// in step. The turn is relative: the second round goes from 270 to 540 degrees, with no jump back
// at the seam.
engine::Action* haloTurn() {
    return engine::RepeatForever::create(engine::Spawn::create(
        {engine::RotateBy::create(2.f, 270.f),
         engine::Sequence::create({engine::ScaleTo::create(1.f, 0.8f), engine::ScaleTo::create(1.f, 0.9f)})}));
}

}  // namespace

// Zero and negative counts give a plus sign; 3 gives "3".
std::string BubbleClear::propCountText(int owned) { return owned < 1 ? std::string("+") : std::to_string(owned); }

void BubbleClear::buildPropSlots() {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    if (propCancelButton) propCancelButton->setName("propCancel");
    float width = bottomBar->getContentSize().width;
    const float xs[3] = {160.f, width / 2.f, 410.f};
    for (size_t i = 0; i < 3; ++i) {
        const PropSlot& slot = kSlots[i];
        engine::Node* holder = CellArt::frameSprite("PropBottom.png");
        holder->setPosition({xs[i], slot.y});
        bottomBar->addChild(holder);
        engine::Size hs = holder->getContentSize();
        engine::Vec2 place{hs.width / 2.f, hs.height / 2.f + 5.f};

        auto* button = engine::Button::create(slot.picture, slot.picture, "", engine::TextureResType::PLIST);
        button->setPosition(place);
        button->setName(slot.buttonName);
        // i is captured by value, since the loop variable is gone by the time of a tap.
        CommonTool::attachButton(button, [this, i] { onPropSlot(static_cast<int>(i)); });
        holder->addChild(button, 2);

        engine::Node* halo = CellArt::frameSprite(slot.halo);
        halo->setPosition(place);
        halo->runAction(haloTurn());
        holder->addChild(halo, 1);

        engine::Size bs = button->getContentSize();
        engine::Node* count = CellArt::bitmapLabel("", "fonts/daoju.fnt");
        count->setPosition(place + engine::Vec2(bs.width / 2.f, bs.height / 2.f));
        holder->addChild(count, 3);

        propHolders[i] = holder;
        propButtons[i] = button;
        propHalos[i] = halo;
        propLabels[i] = count;
        propLocks[i] = nullptr;
        // Reads propLabels[i], so it has to come after the label is stored.
        showPropCount(static_cast<int>(i));

        if (slot.guideKey) {
            engine::Node* lock = CellArt::frameSprite("Lock.png");
            lock->setPosition(place);
            lock->setVisible(false);
            holder->addChild(lock, 4);
            propLocks[i] = lock;
            // A key that was never written reads as true, so a new player starts with the prop
            // locked.
            if (store.getBoolForKey(slot.guideKey, true)) {
                button->setVisible(false);
                halo->setVisible(false);
                lock->setVisible(true);
            }
        }
    }
}

void BubbleClear::showPropCount(int i) {
    engine::Node* label = propLabels[static_cast<size_t>(i)];
    if (!label) return;
    int owned = engine::KeyValueStore::getInstance().getIntegerForKey(kSlots[i].countKey, 0);
    CellArt::setLabelText(label, propCountText(owned));
}

// A count changed elsewhere (a reward, a purchase, a booster loaded or given
// back) shows as a plain number, "0" included; arming and set-up show "+".
void BubbleClear::showPropNumber(int i) {
    engine::Node* label = propLabels[static_cast<size_t>(i)];
    if (!label) return;
    int owned = engine::KeyValueStore::getInstance().getIntegerForKey(kSlots[i].countKey, 0);
    CellArt::setLabelText(label, std::to_string(owned));
}

void BubbleClear::colorChange() { showPropNumber(0); }
void BubbleClear::bombChange() { showPropNumber(1); }
void BubbleClear::vineChange() { showPropNumber(2); }
