#pragma once

#include <ctime>
#include <functional>

#include "engine/ui/Widget.h"

namespace engine {
class FiniteTimeAction;
}

/// The daily checks and the press feedback every dialog button shares.
/// A process-wide singleton, created on first use.
class CommonTool {
public:
    static CommonTool* getInstance();

    /// The local broken-down time now.
    std::tm getcurrTime() const;

    /// False only when today's daily reward has already been claimed.
    bool isDailyReady() const;
    /// At most three videos of each kind per local day; the check resets the
    /// day's count on a new day and never adds to it.
    bool isVideoReady() const;
    bool isLifeVideoReady() const;
    bool isPropVideoReady() const;

    /// The button swells and returns to its size.
    static engine::FiniteTimeAction* ButtonTouchBeginAction();
    /// Holds the button still for 0.1 s.
    static engine::FiniteTimeAction* ButtonTouchEndAction();
    /// The press and release sounds, when sound is on.
    static void buttonPress();
    static void buttonUp();

    /// The touch handling every dialog button shares: on press the swell and
    /// the press sound; on release the hold, the release sound, then the
    /// button's work. A cancelled touch does nothing else.
    static void handleButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type,
                                  const std::function<void()>& work);
    /// Gives the button that handling, with work run on release.
    static void attachButton(engine::Widget* button, std::function<void()> work);

    /// Alternates, win after win, between a native advert (0) and the
    /// task-complete panel (non-zero). Not stored; 0 at every launch.
    int getWinAdToggle() const { return winAdToggle_; }
    void setWinAdToggle(int value) { winAdToggle_ = value; }

private:
    CommonTool() = default;
    bool threeADay(const char* dayKey, const char* countKey) const;
    int winAdToggle_ = 0;
};
