#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Timeline;
}

/// Which booster the buy dialog sells.
enum BUY_PROP_TYPE {
    BUY_PROP_COLOR = 0,
    BUY_PROP_VINE = 1,
    BUY_PROP_BOMB = 2,
};

/// The dialog a booster slot opens when none of that booster is left: one
/// or three of it for coins. Too few coins open the shop; a purchase shows
/// the reward dialog, and the dialog stays open for another.
class BuyPropLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(BuyPropLayer)
    static BuyPropLayer* createWithType(BUY_PROP_TYPE type);
    bool initWithType(BUY_PROP_TYPE type);
    void initUi();

    /// Buys `count` (1 or 3) at its price; false when the coins fell short
    /// and the shop opened instead.
    bool buy(int count);
    /// Plays the closing frames and goes away half a second later.
    void close();
    /// The advert bridge's answer on whether a booster video could be shown.
    void hasVideoCallback(int result);

    /// The price of one and of three of this type, in coins.
    static int priceFor(BUY_PROP_TYPE type, int count);

    BUY_PROP_TYPE getType() const { return type_; }
    bool isClosing() const { return closing_; }
    /// A booster video is available and may be offered today.
    bool videoOffered = false;

    engine::Node* layout = nullptr;
    engine::Timeline* timeline = nullptr;
    engine::Node* node1 = nullptr;
    engine::Node* node3 = nullptr;
    engine::Button* button1 = nullptr;
    engine::Button* button2 = nullptr;
    engine::Button* button3 = nullptr;
    engine::Node* priceOne = nullptr;
    engine::Node* priceThree = nullptr;

    static constexpr int kShopZ = 200000;
    static constexpr int kShopTag = 2;
    static constexpr int kRewardZ = 200000;
    static constexpr float kCloseSeconds = 0.5f;

private:
    /// Where the shop and the reward go: the level's host layer.
    engine::Node* host();
    BUY_PROP_TYPE type_ = BUY_PROP_COLOR;
    bool closing_ = false;
};
