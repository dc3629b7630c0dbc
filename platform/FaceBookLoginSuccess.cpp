/*
 * Runs a dialog through three stretches of one timeline: opening, idle loop and closing. init()
 * starts the opening and a timer for the loop, and both buttons lead to close(), which plays the
 * last stretch and removes the dialog. The closing_ flag keeps the timer and repeated presses from
 * disturbing the closing. Without a layout a touch calls close() instead.
 */
#include "platform/FaceBookLoginSuccess.h"

#include "engine/actions/Actions.h"
#include "engine/anim/LayoutReader.h"
#include "engine/anim/Timeline.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "progress/CommonTool.h"

namespace {
// Neighbouring stretches share their border frame: 0 to 55 opens, 55 to 266 loops, 266 to 310
// closes.
constexpr int kOpenEnd = 55, kLoopEnd = 266, kCloseEnd = 310;
constexpr float kLoopDelay = 1.0f;
constexpr float kCloseDelay = 1.0f;
}  // namespace

FaceBookLoginSuccess* FaceBookLoginSuccess::create() {
    return engine::createWith(new FaceBookLoginSuccess(), [](FaceBookLoginSuccess& layer) { return layer.init(); });
}

bool FaceBookLoginSuccess::init() {
    if (!BaseLayer::init()) return false;
    layout_ = engine::LayoutReader::createNode(kLayoutFile);
    if (!layout_) {
        engine::log("FaceBookLoginSuccess: no layout %s", kLayoutFile);
        return true;
    }
    addLayout(layout_);
    timeline_ = engine::LayoutReader::createTimeline(kLayoutFile);
    if (timeline_) {
        layout_->runAction(timeline_);
        timeline_->gotoFrameAndPlay(0, kOpenEnd, false);
        runAction(engine::Sequence::create({engine::DelayTime::create(kLoopDelay), engine::CallFunc::create([this] {
                                                // A button pressed within the first second has
                                                // already started the closing frames; the loop would
                                                // replace them.
                                                if (!closing_) timeline_->gotoFrameAndPlay(kOpenEnd, kLoopEnd, true);
                                            })}));
    }
    engine::Node* panel = layout_->getChildByName("Panel_1");
    engine::Node* card = panel ? panel->getChildByName("zhi") : nullptr;
    closeButton_ = panel ? dynamic_cast<engine::Button*>(panel->getChildByName("guanbi")) : nullptr;
    continueButton_ = card ? dynamic_cast<engine::Button*>(card->getChildByName("continue")) : nullptr;
    CommonTool::attachButton(closeButton_, [this] { close(); });
    CommonTool::attachButton(continueButton_, [this] { close(); });
    return true;
}

void FaceBookLoginSuccess::close() {
    if (closing_) return;
    // Set before anything else starts, so a second call cannot restart the frames or queue a
    // second removal.
    closing_ = true;
    for (engine::Button* button : {closeButton_, continueButton_}) {
        if (button) button->setTouchEnabled(false);
    }
    if (timeline_) timeline_->gotoFrameAndPlay(kLoopEnd, kCloseEnd, false);
    // Timed on the dialog itself, so it is removed even when there is no timeline to play.
    runAction(engine::Sequence::create({engine::DelayTime::create(kCloseDelay), engine::RemoveSelf::create()}));
}

void FaceBookLoginSuccess::onBaseTouchEnded() {
    if (!layout_) close();
}
