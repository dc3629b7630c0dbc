/*
 * Builds and runs the coin shop dialog for one booster type, with prices, pictures and the reward
 * all taken from a single table row. Initialising stores the type first, because building the
 * interface reads it to pick that row. The buttons then lead into buying or closing. Buying checks
 * the coin balance in the key-value store and puts either the shop or the reward dialog on the
 * host node, leaving this dialog in place. Closing sets a flag that blocks further purchases while
 * the last frames play.
 */
#include "cells/BuyPropLayer.h"

#include <string>

#include "board/BubbleClear.h"
#include "cells/AnimationPool.h"
#include "cells/CellArt.h"
#include "engine/actions/Actions.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "level_ui/BaseLayer.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "progress/StoreKeys.h"
#include "rewards/AchievementSystem.h"
#include "rewards/GetRewardLayers.h"
#include "rewards/ShopLayer.h"

namespace {

constexpr const char* kLayoutFile = "CSBs/Goumaidaoju.csb";

// One row of the table: what the dialog shows, charges, hands out and reports for a booster. The
// two pictures load differently, the name through fileSprite and the booster through frameSprite,
// so a path and a frame name cannot be swapped.
struct Offer {
    const char* namePicture;  // a picture file
    const char* propPicture;  // a sprite frame
    int priceThree;
    int priceOne;
    REWARD_TYPE reward;
    const char* analytics;
};

// By BUY_PROP_TYPE.
constexpr Offer kOffers[3] = {
    {"colorName.png", "colorBall.png", 500, 200, REWARD_COLOR, "color"},
    {"RattanBubble.png", "Vine.png", 1000, 400, REWARD_VINE, "vine"},
    {"BombName.png", "Bomb.png", 750, 280, REWARD_BOMB, "bomb"},
};

// A type outside 0 to 2 falls back to row 0, the colour booster, so a value of 7 sells at 500 and
// 200 instead of reading past the table.
const Offer& offerFor(BUY_PROP_TYPE type) { return kOffers[type >= 0 && type <= 2 ? type : 0]; }

// Passes null through, so lookups can be chained: if the panel is absent, the card and its buttons
// all come back null without a check at each step.
engine::Node* childOf(engine::Node* parent, const char* name) { return parent ? parent->getChildByName(name) : nullptr; }

/// A centred price on a buy button.
engine::Node* addPrice(engine::Node* button, int price) {
    if (!button) return nullptr;
    engine::Node* label = CellArt::bitmapLabel(std::to_string(price), "CSBs/CommonRecouse/font.fnt");
    label->setScale(0.5f);
    engine::Size size = button->getContentSize();
    // The position is in the button's own space, so half its content size is its middle wherever
    // the layout places it.
    label->setPosition({size.width / 2.f, size.height / 2.f});
    button->addChild(label, 1);
    return label;
}

}  // namespace

BuyPropLayer* BuyPropLayer::createWithType(BUY_PROP_TYPE type) {
    return engine::createWith(new BuyPropLayer(), [type](BuyPropLayer& layer) { return layer.initWithType(type); });
}

bool BuyPropLayer::initWithType(BUY_PROP_TYPE type) {
    if (!Layer::init()) return false;
    type_ = type;
    initUi();
    return true;
}

// Only a count of 3 gets the bundle price; every other count is charged as a single. For the vine,
// 3 costs 1000 and 1 costs 400.
int BuyPropLayer::priceFor(BUY_PROP_TYPE type, int count) {
    const Offer& offer = offerFor(type);
    return count == 3 ? offer.priceThree : offer.priceOne;
}

void BuyPropLayer::initUi() {
    const Offer& offer = offerFor(type_);
    CellArt::preloadTexture("FREE.png");
    CellArt::preloadTexture("AVgray.png");

    // Nothing beneath the dialog can be touched while it is open.
    const engine::Size visible = engine::Director::getInstance().getVisibleSize();
    // Sized to the visible area and added ahead of the layout, which goes in at its own z-order so
    // its buttons can still be reached.
    engine::Panel* blocker = engine::Panel::create();
    blocker->setContentSize(visible);
    blocker->setTouchEnabled(true);
    blocker->setSwallowTouches(true);
    addChild(blocker);

    layout = CellArt::layout(kLayoutFile);
    addChild(layout, BaseLayer::kLayoutZOrder);
    BaseLayer::fitLayout(layout, visible);
    timeline = engine::LayoutReader::createTimeline(kLayoutFile);
    // The opening frames 0 to 60 play once. The pointer is kept because close() plays later frames
    // of the same timeline.
    if (timeline) {
        layout->runAction(timeline);
        timeline->gotoFrameAndPlay(0, 60, false);
    }
    engine::Node* panel = childOf(layout, "Panel_1");
    engine::Node* card = childOf(panel, "Sprite_2");
    button3 = dynamic_cast<engine::Button*>(childOf(card, "Button_3"));
    node1 = childOf(card, "Node_1");
    node3 = childOf(card, "Node_3");
    button1 = dynamic_cast<engine::Button*>(childOf(card, "Button_1"));
    button2 = dynamic_cast<engine::Button*>(childOf(card, "Button_2"));
    engine::Node* ribbon = childOf(panel, "caidai");
    if (!button1 || !button2 || !button3) engine::log("BuyPropLayer: %s lacks its buttons", kLayoutFile);

    // The answer arrives in hasVideoCallback, which touches only videoOffered and none of the
    // nodes found here, so its timing against the rest of this method does not matter.
    SDKUtil::getInstance()->hasVideo(this, &BuyPropLayer::hasVideoCallback, VIDEO_PROP);

    if (node3) {
        engine::Node* three = CellArt::bitmapLabel("3", "fonts/daoju.fnt");
        three->setPosition({40.f, -20.f});
        node3->addChild(three, 1);
    }
    // The names cross over here: button2 sells three and button1 sells one. The click handlers
    // below use the same pairing, so change both together.
    priceThree = addPrice(button2, offer.priceThree);
    priceOne = addPrice(button1, offer.priceOne);

    if (ribbon) {
        engine::Node* name = CellArt::fileSprite(offer.namePicture);
        engine::Size size = ribbon->getContentSize();
        name->setPosition({size.width / 2.f, size.height / 2.f});
        ribbon->addChild(name);
    }
    // Each holder gets a sprite of its own, since a node can have only one parent.
    for (engine::Node* holder : {node1, node3})
        if (holder) holder->addChild(CellArt::frameSprite(offer.propPicture));

    CommonTool::attachButton(button2, [this] { buy(3); });
    CommonTool::attachButton(button1, [this] { buy(1); });
    CommonTool::attachButton(button3, [this] { close(); });
    // Without its buttons the dialog could never close; it lets itself be
    // dismissed by a tap on the blocker instead.
    if (!button3) blocker->addTouchEventListener([this](engine::Ref*, engine::Widget::TouchEventType type) {
        if (type == engine::Widget::TouchEventType::ENDED) close();
    });
}

// A video counts as offered only if the bridge answered exactly 1, the board has not used its
// video continue, and the daily check agrees. Without a board the continue counts as unused.
void BuyPropLayer::hasVideoCallback(int result) {
    BubbleClear* board = AnimationPool::getInstance()->board;
    bool continued = board && board->videoContinueUsed;
    // The check also starts a new day's count, so it is asked only when a
    // video could be offered at all.
    videoOffered = result == 1 && !continued && CommonTool::getInstance()->isPropVideoReady();
}

// Prefers the pool's host, then this dialog's parent, and last the dialog itself, so the caller
// always has a node to add to.
engine::Node* BuyPropLayer::host() {
    if (engine::Node* level = AnimationPool::getInstance()->host) return level;
    return getParent() ? getParent() : this;
}

// Coins equal to the price are enough. With 1200 coins, three vines leave 200; a second try finds
// 200 below 1000, opens the shop and changes nothing.
bool BuyPropLayer::buy(int count) {
    if (closing_) return false;
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    const Offer& offer = offerFor(type_);
    int price = priceFor(type_, count);
    int coins = store.getIntegerForKey(StoreKey::Coin, 0);
    if (coins < price) {
        host()->addChild(ShopLayer::createWithType(1), kShopZ, kShopTag);
        return false;
    }
    // The new balance is stored before the notification goes out, so a listener that reads the
    // store sees the reduced amount.
    store.setIntegerForKey(StoreKey::Coin, coins - price);
    engine::NotificationCenter::getInstance().postNotification("_coin_reward");
    // The booster stock is not touched in this method; the reward type and count are handed to the
    // reward dialog.
    host()->addChild(GetRewardLayers::createWithType(offer.reward, count), kRewardZ);
    SDKUtil::getInstance()->addUserEvent("buy", offer.analytics);
    AchievementSystem::getInstance()->addTask(TaskType::BUY_PROPS, 1);
    return true;
}

// The flag makes a second tap harmless and also makes buy() refuse, which is why only the close
// button is disabled here. Removal runs on a separate delay, so the dialog still goes away when
// the layout has no timeline.
void BuyPropLayer::close() {
    if (closing_) return;
    closing_ = true;
    if (timeline) timeline->gotoFrameAndPlay(115, 140, false);
    if (button3) button3->setTouchEnabled(false);
    runAction(engine::Sequence::create({engine::DelayTime::create(kCloseSeconds), engine::RemoveSelf::create()}));
}
