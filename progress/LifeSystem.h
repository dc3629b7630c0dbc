#pragma once

#include <cstdint>

#include "engine/scene/Node.h"

/// Owner of the lives rules and their stored state: one life back every
/// 30 minutes up to the cap, also while the app is closed, and unlimited
/// periods. A node singleton that is never added to a scene; its one-second
/// refill runs on the director's scheduler. The life count itself is always
/// the stored "life".
class LifeSystem : public engine::Node {
public:
    static LifeSystem* getInstance();
    /// Drops the singleton and its timer (tests; the process end needs none).
    static void destroyInstance();

    bool init() override;
    /// Accounts for the time since the last update, starts the refill tick
    /// and stores a full count on a first run.
    void initTime();
    /// The per-second refill step.
    void updata(float dt);
    /// Accounts for the wall-clock time since the last update (launch,
    /// background, foreground) and stores the new reference time.
    void timeAndTime();
    /// Stores the reference time and the counters without accounting.
    void setEndTime();

    int getLife() const;
    int getMaxLife() const { return maxLife; }
    /// Adds n (may be negative), kept within 0..maxLife.
    void addLife(int n);
    void setMaxLife(int n);
    /// Starts an unlimited period of two hours or thirty minutes.
    void setTwoHour();
    void set30Min();

    /// The application callbacks' share of the lives and the global tick.
    /// Launch: the first use accounts and starts the refill; the launch
    /// accounts once more, fixes the cap at 5 and starts the global tick.
    static void onAppLaunch();
    /// Background and foreground: the loop stops while away, so the time
    /// away is accounted for on each change.
    static void onAppBackground();
    static void onAppForeground();
    /// Destruction of the application object.
    static void onAppTerminate();

    /// Whether a level may start now: a life left or an unlimited period.
    bool canStartLevel() const { return getLife() >= 1 || !isTimeOne; }

    // Read by the map and the dialogs to show the countdown.
    int timeNow = 0;
    int lifeInterval = 1800;
    int unlimitedPeriod = 7200;
    bool isTimeOne = true;
    int maxLife = 5;

    static LifeSystem* _instance;

private:
    /// Seconds the tick has counted since the last accounting. The wall
    /// clock covers those seconds too, so the accounting leaves them out.
    int64_t tickedSeconds_ = 0;

    LifeSystem();
    ~LifeSystem() override;
    void refill();
    void startUnlimited(int seconds);
    void applyElapsed(int64_t elapsed);
};
