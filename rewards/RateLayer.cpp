/*
 * Shows the rating dialog and hands over to the next level's start dialog when it closes. The
 * timeline goes through three stretches: opening, an idle loop begun by a delayed call, and
 * closing. closing_ keeps the delayed call and repeated closes from disturbing the last one. The
 * start dialog is added to this layer's parent, so it outlives this layer.
 */
#include "rewards/RateLayer.h"

#include "engine/actions/Actions.h"
#include "engine/anim/Timeline.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "level_ui/StartLayer.h"
#include "platform/SDKUtil.h"
#include "progress/CommonTool.h"
#include "progress/StoreKeys.h"
#include "rewards/CentredPlacement.h"

namespace {
constexpr const char* kLayoutFile = "CSBs/pinxing.csb";
}

RateLayer* RateLayer::create() {
    return engine::createWith(new RateLayer(), [](RateLayer& layer) { return layer.init(); });
}

RateLayer::~RateLayer() = default;

bool RateLayer::init() {
    if (!BaseLayer::init()) return false;
    setName("RateLayer");  // a unique head for the name paths of its buttons
    // No close button without the layout: a tap anywhere closes instead.
    if (!(layout_ = CentredPlacement::open(*this, kLayoutFile, timeline_))) return true;
    if (timeline_) {
        // Frames 0 to 100 play once; after kIdleDelay (1.75 s) frames 250 to 490 repeat until the
        // dialog closes.
        timeline_->gotoFrameAndPlay(0, 100, false);
        runAction(engine::Sequence::create({engine::DelayTime::create(kIdleDelay), engine::CallFunc::create([this] {
                                                // If the player closes within the first 1.75 s,
                                                // starting the loop now would replace the closing
                                                // frames.
                                                if (!closing_) timeline_->gotoFrameAndPlay(250, 490, true);
                                            })}));
    }
    engine::Node* panel = layout_->getChildByName("Panel_1");
    auto* rate = panel ? dynamic_cast<engine::Button*>(panel->getChildByName("Button_4")) : nullptr;
    closeButton_ = panel ? dynamic_cast<engine::Button*>(panel->getChildByName("Button_1")) : nullptr;
    CommonTool::attachButton(rate, [this] { onRate(); });
    CommonTool::attachButton(closeButton_, [this] { onClose(); });
    return true;
}

// Rating does not close the dialog; the player still leaves through onClose.
void RateLayer::onRate() { SDKUtil::getInstance()->gotoRate(); }

void RateLayer::onClose() {
    // Without this guard a second press would queue a second sequence and add a second start
    // dialog.
    if (closing_) return;
    closing_ = true;
    if (closeButton_) closeButton_->setTouchEnabled(false);
    if (timeline_) timeline_->gotoFrameAndPlay(495, 518, false);
    // The order matters: the call needs getParent(), so it has to run before RemoveSelf takes this
    // layer off its parent.
    runAction(engine::Sequence::create({engine::DelayTime::create(kCloseDelay), engine::CallFunc::create([this] {
                                            const int won = engine::KeyValueStore::getInstance().getIntegerForKey(
                                                StoreKey::CURR_LEVEL, StoreKey::kCurrLevelDefault);
                                            engine::Node* parent = getParent();
                                            // The dialog opened is for the level after the stored
                                            // one: a stored 7 opens level 8. When the stored level
                                            // is already kLastLevel there is no next one, and this
                                            // layer just goes away.
                                            if (parent && won + 1 <= StoreKey::kLastLevel) {
                                                parent->addChild(StartLayer::createWithLevel(won + 1), kStartDialogZ,
                                                                 kStartDialogTag);
                                            }
                                        }),
                                        engine::RemoveSelf::create()}));
}

void RateLayer::onBaseTouchEnded() {
    if (!layout_) onClose();
}
