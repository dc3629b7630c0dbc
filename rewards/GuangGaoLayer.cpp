/*
 * Runs an advert dialog that decides once, in init, between the promotion built into its layout
 * and a native advert laid over the same frame. init opens the layout, wires the two buttons and,
 * for the native case, hides the promotion's parts and schedules the advert. onClose sets
 * closing_, which both the delayed advert and a second close check.
 */
#include "rewards/GuangGaoLayer.h"

#include "engine/actions/Actions.h"
#include "engine/anim/Timeline.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "rewards/GameAudio.h"
#include "progress/StoreKeys.h"
#include "rewards/CentredPlacement.h"

namespace {
constexpr const char* kLayoutFile = "CSBs/Guanggao.csb";
// The native advert is only for players past their first five levels.
constexpr int kNativeAfterLevel = 5;
}  // namespace

GuangGaoLayer* GuangGaoLayer::create() {
    return engine::createWith(new GuangGaoLayer(), [](GuangGaoLayer& layer) { return layer.init(); });
}

GuangGaoLayer::~GuangGaoLayer() = default;

bool GuangGaoLayer::nativeWanted() {
    // A player with no stored level counts as level one. The comparison below is strict: a stored
    // 5 still gets the promotion, 6 is the first that can get the advert.
    const int level = engine::KeyValueStore::getInstance().getIntegerForKey(StoreKey::CURR_LEVEL,
                                                                            StoreKey::kCurrLevelDefaultOne);
    return SDKUtil::getInstance()->hasNative(NATIVE_MAP) && level > kNativeAfterLevel;
}

bool GuangGaoLayer::init() {
    if (!BaseLayer::init()) return false;
    setName("GuangGaoLayer");  // a unique head for the name paths of its buttons
    GameAudio::playEffect("Sounds/targetdown.mp3");
    // No close button without the layout: a tap anywhere closes instead.
    if (!(layout_ = CentredPlacement::open(*this, kLayoutFile, timeline_))) return true;
    if (timeline_) playFrames(0, 55);

    // A panel or child missing from the layout gives null here, and the steps that use these nodes
    // directly check for it.
    engine::Node* panel = layout_->getChildByName("Panel_1");
    engine::Node* frame = panel ? panel->getChildByName("zhi") : nullptr;
    auto* promotion = panel ? dynamic_cast<engine::Button*>(panel->getChildByName("Button_3")) : nullptr;
    closeButton_ = panel ? dynamic_cast<engine::Button*>(panel->getChildByName("guanbi")) : nullptr;
    CommonTool::attachButton(promotion, [this] { onPromotion(); });
    CommonTool::attachButton(closeButton_, [this] { onClose(); });

    if (nativeWanted()) {
        native_ = true;
        // The advert fills the frame: the promotion's own picture, text,
        // title and button give way at once.
        if (frame) {
            for (const char* name : {"ss", "c", "top"}) {
                if (engine::Node* child = frame->getChildByName(name)) child->setVisible(false);
            }
        }
        if (promotion) promotion->setVisible(false);
        // The advert is added kNativeDelay (0.6 s) after opening, and the player may close the
        // dialog within that time.
        runAction(engine::Sequence::create({engine::DelayTime::create(kNativeDelay), engine::CallFunc::create([this] {
                                                // Closed already: the advert must not appear after its hide.
                                                if (!closing_) SDKUtil::getInstance()->addNativeEvent(NATIVE_MAP);
                                            })}));
    }
    return true;
}

void GuangGaoLayer::playFrames(int start, int end) {
    if (timeline_) timeline_->gotoFrameAndPlay(start, end, false);
}

// Plays the sound and reports the event; the dialog stays open.
void GuangGaoLayer::onPromotion() {
    GameAudio::playEffect("Sounds/targetUp.mp3");
    SDKUtil::getInstance()->addUserEvent("Tindle3", "Tindle3");
}

void GuangGaoLayer::onClose() {
    // A second close would restart the closing frames and queue another removal.
    if (closing_) return;
    closing_ = true;
    GameAudio::playEffect("Sounds/targetUp.mp3");
    if (nativeWanted()) SDKUtil::getInstance()->hideNative(NATIVE_MAP);
    if (closeButton_) closeButton_->setTouchEnabled(false);
    playFrames(80, 100);
    // The layer stays for kCloseDelay so that the closing frames started above can be seen before
    // it is removed.
    runAction(engine::Sequence::create({engine::DelayTime::create(kCloseDelay), engine::RemoveSelf::create()}));
}

void GuangGaoLayer::onBaseTouchEnded() {
    // With a layout present, a tap outside the buttons does nothing.
    if (!layout_) onClose();
}
