/*
 * Answers the once-a-day and three-a-day questions from stored day numbers, and gives dialog
 * buttons their shared press feedback. The daily checks compare the local day of the year with a
 * value in the key-value store; the video checks also write there when the day has changed. A
 * button wired through attachButton sends its touches to handleButtonTouch, which runs the
 * animation, then the sound, then the caller's work.
 */
#include "progress/CommonTool.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/DeviceClock.h"
#include "engine/base/KeyValueStore.h"
#include "progress/StoreKeys.h"

namespace {
constexpr int kVideosPerDay = 3;

engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

// A store without the sound key counts as sound on.
void playIfSoundOn(const char* path) {
    if (store().getBoolForKey(StoreKey::soundOn, true)) {
        engine::AudioEngine::getInstance().playEffect(path);
    }
}
}  // namespace

CommonTool* CommonTool::getInstance() {
    static CommonTool* instance = new CommonTool();
    return instance;
}

std::tm CommonTool::getcurrTime() const {
    return engine::DeviceClock::getInstance().localTime();
}

// The claimed day is compared as tm_yday + 1, which leaves 0 free to mean never claimed: 1 January
// has tm_yday 0 and is stored as 1.
bool CommonTool::isDailyReady() const {
    const int claimed = store().getIntegerForKey(StoreKey::LastDailyDay, 0);
    return !(claimed != 0 && claimed == getcurrTime().tm_yday + 1);
}

bool CommonTool::threeADay(const char* dayKey, const char* countKey) const {
    // Only the day of the year is kept, not the year: a count left on
    // 10 March still counts on 10 March a year later if no check ran between.
    const int today = getcurrTime().tm_yday;
    if (store().getIntegerForKey(dayKey, 0) == today) {
        return store().getIntegerForKey(countKey, 0) < kVideosPerDay;
    }
    // Any other stored day starts a fresh count: 3 watched on day 68 becomes 0 on day 69, and the
    // answer is true without reading the count.
    store().setIntegerForKey(dayKey, today);
    store().setIntegerForKey(countKey, 0);
    return true;
}

bool CommonTool::isVideoReady() const { return threeADay(StoreKey::LastVideoDay, StoreKey::watchTimes); }
bool CommonTool::isLifeVideoReady() const { return threeADay(StoreKey::LastLifeVideoDay, StoreKey::lifeTimes); }
bool CommonTool::isPropVideoReady() const { return threeADay(StoreKey::LastPropVideoDay, StoreKey::watchPropTimes); }

// The two factors multiply to about 1 (1.2 × 0.8333333), so a button of any starting scale ends
// where it began, after 0.14 s.
engine::FiniteTimeAction* CommonTool::ButtonTouchBeginAction() {
    return engine::Sequence::create({engine::ScaleBy::create(0.05f, 1.2f),
                                     engine::ScaleBy::create(0.09f, 0.8333333f)});
}

engine::FiniteTimeAction* CommonTool::ButtonTouchEndAction() {
    return engine::MoveBy::create(0.1f, engine::Vec2(0, 0));
}

void CommonTool::buttonPress() { playIfSoundOn("Sounds/press.wav"); }
void CommonTool::buttonUp() { playIfSoundOn("Sounds/buttonUp.mp3"); }

void CommonTool::handleButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type,
                                   const std::function<void()>& work) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    if (type == engine::Widget::TouchEventType::BEGAN) {
        button->runAction(ButtonTouchBeginAction());
        buttonPress();
    } else if (type == engine::Widget::TouchEventType::ENDED) {
        button->runAction(ButtonTouchEndAction());
        buttonUp();
        // The work comes last because it may close the dialog that holds the button; nothing here
        // uses the button afterwards.
        if (work) work();
    }
}

// A null button is ignored, so callers can pass the result of a failed look-up directly.
void CommonTool::attachButton(engine::Widget* button, std::function<void()> work) {
    if (!button) return;
    button->addTouchEventListener([work = std::move(work)](engine::Ref* sender, engine::Widget::TouchEventType type) {
        handleButtonTouch(sender, type, work);
    });
}
