/*
 * Builds the coin shop, pays for a watched video and takes the dialog away again. Setup runs in a
 * fixed order: first the layout, then the background, top and side pieces, whose scaling reads the
 * layout's height, and last the question whether a video is available, because the answer may grey
 * a button that comes from the layout. Without the layout the pieces are still drawn, sized from a
 * default height, and a tap closes the shop. Opening and closing play parts of one timeline, and
 * the parts chosen depend on whether a native advert is available at that moment.
 */
#include "rewards/CoinVideo.h"
#include "rewards/ShopLayer.h"

#include "engine/actions/Actions.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "rewards/GameAudio.h"
#include "progress/StoreKeys.h"
#include "rewards/AchievementSystem.h"
#include "rewards/GetRewardLayers.h"

namespace {
constexpr const char* kLayoutFile = "CSBs/ShopLayer.csb";
constexpr const char* kGreyButton = "FREEgray.png";
constexpr const char* kGreyMark = "AVgray.png";
// Opened from the map's coin bar; type 1 is opened for missing coins.
constexpr int kFromCoinBar = 0;
constexpr float kLayoutY = 10;

engine::Size visibleSize() { return engine::Director::getInstance().getVisibleSize(); }

/// Puts the piece 2000 above its rest position and slides it down.
void slideIn(engine::Node* piece, engine::Vec2 rest) {
    // The pieces share one distance and one duration, so those started together move as a single
    // curtain whatever their rest positions are.
    piece->setPosition(rest.x, rest.y + ShopLayer::kSlideHeight);
    piece->runAction(engine::MoveTo::create(ShopLayer::kSlideSeconds, rest));
}
}  // namespace

ShopLayer* ShopLayer::createWithType(int type) {
    return engine::createWith(new ShopLayer(), [type](ShopLayer& layer) { return layer.initWithType(type); });
}

ShopLayer::~ShopLayer() = default;

bool ShopLayer::initWithType(int type) {
    if (!BaseLayer::init()) return false;
    setName("ShopLayer");  // a unique head for the name paths of its buttons
    type_ = type;
    GameAudio::playEffect("Sounds/targetdown.mp3");
    buildLayout();
    addDecoration();
    SDKUtil::getInstance()->hasVideo(this, &ShopLayer::hasVideoCallback, VIDEO_COIN);
    return true;
}

void ShopLayer::buildLayout() {
    layout_ = engine::LayoutReader::createNode(kLayoutFile);
    if (!layout_) {
        // No close button without the layout: a tap anywhere closes instead.
        engine::log("ShopLayer: no layout %s", kLayoutFile);
        // The buttons and the timeline stay null from here on, which is why the later methods test
        // them before use.
        return;
    }
    addChild(layout_, kLayoutZOrder);
    layout_->setPositionY(kLayoutY);

    engine::Node* panel = layout_->getChildByName("Panel_1");
    closeButton_ = panel ? dynamic_cast<engine::Button*>(panel->getChildByName("Button_1")) : nullptr;
    videoButton_ = panel ? dynamic_cast<engine::Button*>(panel->getChildByName("Button_2")) : nullptr;
    if (closeButton_) {
        // The close button hangs from the awning, which stretches to the top
        // of the screen: on a taller screen than the design it rises with it.
        const float raise = visibleSize().height - layout_->getContentSize().height;
        // With a screen 1400 high and a layout 1280 high the button moves up by 120; at equal
        // heights it stays where the layout put it.
        closeButton_->setPositionY(closeButton_->getPositionY() + raise);
    }
    CommonTool::attachButton(closeButton_, [this] { onClose(); });
    if (videoButton_) {
        // Only the sounds of the common feedback: the button does not swell.
        videoButton_->addTouchEventListener([this](engine::Ref*, engine::Widget::TouchEventType event) {
            if (event == engine::Widget::TouchEventType::BEGAN) {
                CommonTool::buttonPress();
            } else if (event == engine::Widget::TouchEventType::ENDED) {
                CommonTool::buttonUp();
                onVideo();
            }
        });
    }

    // The timeline has to run as an action of the layout before playFrames can start a range on
    // it.
    if ((timeline_ = engine::LayoutReader::createTimeline(kLayoutFile))) layout_->runAction(timeline_);
    if (SDKUtil::getInstance()->hasNative(NATIVE_SHOP)) {
        // The entrance with an advert ends at frame 60, the one without at frame 40. onClose
        // starts from the same two frames, so a change here must be made there too.
        playFrames(0, 60);
        // The close button waits for the advert, so it cannot be closed
        // before the advert has shown.
        if (closeButton_) closeButton_->setTouchEnabled(false);
        runAction(engine::Sequence::create({engine::DelayTime::create(kNativeDelay), engine::CallFunc::create([this] {
                                                SDKUtil::getInstance()->addNativeEvent(NATIVE_SHOP);
                                                if (closeButton_) closeButton_->setTouchEnabled(true);
                                            })}));
    } else {
        playFrames(0, 40);
    }
}

void ShopLayer::addDecoration() {
    const engine::Size visible = visibleSize();
    const float layoutHeight = layout_ ? layout_->getContentSize().height : kDesignHeight;

    background_ = engine::Sprite::create("CSBs/ShopRecouse/ShopBg.png");
    if (background_) {
        const engine::Size size = background_->getContentSize();
        background_->setAnchorPoint({0, 0});
        // The two axes are scaled separately, so the picture fills the screen exactly and its
        // proportions may change. The size test keeps an empty picture from causing a division by
        // zero.
        if (size.width > 0 && size.height > 0) background_->setScale(visible.width / size.width, visible.height / size.height);
        addChild(background_, 1);
        slideIn(background_, {0, 0});
    }
    const float backgroundHeight = background_ ? background_->getContentSize().height : 0;

    top_ = engine::Sprite::create("CSBs/ShopRecouse/ShopTop.png");
    if (top_) {
        const float width = top_->getContentSize().width;
        // The anchor is the upper left corner, so extra height grows downwards from the screen's
        // top edge. A screen 1600 high over a layout 1280 high gives 1 + 320 / 1600, a vertical
        // scale 1.2 times the horizontal one.
        top_->setAnchorPoint({0, 1});
        if (width > 0 && visible.height > 0) {
            const float sx = visible.width / width;
            // Taller screens show more of the shop, so its top grows with them.
            top_->setScale(sx, sx * (1 + (visible.height - layoutHeight) / visible.height));
        }
        addChild(top_, 14);
        slideIn(top_, {0, visible.height});
    }

    // The sides take the background's vertical factor, not one from their own height; without a
    // background they keep their natural height.
    const float sideScaleY = backgroundHeight > 0 ? visible.height / backgroundHeight : 1;
    for (bool left : {true, false}) {
        engine::Sprite* side = engine::Sprite::create("CSBs/ShopRecouse/mu.png");
        if (!side) continue;
        const float width = side->getContentSize().width;
        side->setAnchorPoint({0, 0});
        // The left piece is the right one mirrored.
        side->setScale(left ? -0.5f : 0.5f, sideScaleY);
        addChild(side, 2);
        // At half scale a piece 400 wide covers 200 points. The mirrored left one extends
        // leftwards from x = 195, covering -5 to 195; on a screen 720 wide the right one covers
        // 525 to 725. Each overhangs its edge by 5 points, so no gap shows there.
        slideIn(side, {left ? width / 2 - 5 : visible.width - width / 2 + 5, 0});
        (left ? leftSide_ : rightSide_) = side;
    }
}

void ShopLayer::playFrames(int start, int end) {
    if (timeline_) timeline_->gotoFrameAndPlay(start, end, false);
}

void ShopLayer::onVideo() { SDKUtil::getInstance()->playVideo(this, &ShopLayer::playVideoCallBack, VIDEO_COIN); }

void ShopLayer::hasVideoCallback(int available) {
    // Both checks must agree before the button is left alone; one negative answer is enough to
    // grey it.
    if (available == 1 && CommonTool::getInstance()->isVideoReady()) return;
    greyVideoButton();
}

void ShopLayer::greyVideoButton() {
    // Set before the button test, so isVideoGreyed() also answers correctly when the layout had no
    // video button. Nothing in this class turns the button back.
    videoGreyed_ = true;
    if (!videoButton_) return;
    videoButton_->setTouchEnabled(false);
    videoButton_->loadTextures(kGreyButton, kGreyButton, kGreyButton);
    if (auto* mark = dynamic_cast<engine::Sprite*>(videoButton_->getChildByName("vedio"))) mark->setTexture(kGreyMark);
}

void ShopLayer::playVideoCallBack() {
    // A false result leaves the button as it was. After a paid video the button greys only if no
    // further video is ready, so the shop can be used again without reopening it.
    if (!CoinVideo::rewardWatched(*this, kRewardCoins, kRewardZ)) return;
    if (!CommonTool::getInstance()->isVideoReady()) greyVideoButton();
}

void ShopLayer::onClose() {
    if (type_ == kFromCoinBar) {
        GameAudio::playEffect("Sounds/targetUp.mp3");
        if (closeButton_) closeButton_->setTouchEnabled(false);
    }
    if (SDKUtil::getInstance()->hasNative(NATIVE_SHOP)) {
        playFrames(60, 85);
        SDKUtil::getInstance()->hideNative(NATIVE_SHOP);
    } else {
        playFrames(40, 85);
    }
    // These x values repeat the rest positions from addDecoration, so the pieces leave straight
    // upwards. If the two calculations drift apart, the sides slide diagonally.
    const float width = leftSide_ ? leftSide_->getContentSize().width : 0;
    const float right = visibleSize().width - (rightSide_ ? rightSide_->getContentSize().width : 0) / 2 + 5;
    const struct {
        engine::Node* piece;
        float x;
    } pieces[] = {{top_, 0}, {background_, 0}, {leftSide_, width / 2 - 5}, {rightSide_, right}};
    for (const auto& p : pieces) {
        if (!p.piece) continue;
        // The wait of 0.5 s and the move of 0.25 s add up to the 0.75 s after which the layer
        // removes itself; a longer move would be cut off.
        p.piece->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kPiecesLeaveDelay),
             engine::MoveTo::create(kPiecesLeaveSeconds, {p.x, kSlideHeight})}));
    }
    runAction(engine::Sequence::create({engine::DelayTime::create(kCloseDelay), engine::RemoveSelf::create()}));
}

void ShopLayer::onBaseTouchEnded() {
    if (!layout_) onClose();
}
