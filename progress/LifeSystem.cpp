#include "progress/LifeSystem.h"

#include <algorithm>
#include <ctime>

#include "engine/base/DeviceClock.h"
#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "progress/GlobalSchedule.h"
#include "progress/StoreKeys.h"
#include "progress/TimeRecorder.h"

namespace {
constexpr const char* kTickKey = "LifeSystem::updata";
constexpr int kSecondsPerDay = 86400;

engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }

/// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
int64_t daysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int clampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
}  // namespace

LifeSystem* LifeSystem::_instance = nullptr;

LifeSystem* LifeSystem::getInstance() {
    if (!_instance) {
        _instance = new LifeSystem();
        _instance->init();
    }
    return _instance;
}

void LifeSystem::destroyInstance() {
    if (_instance) {
        _instance->release();
        _instance = nullptr;
    }
}

LifeSystem::LifeSystem() {
    timeNow = store().getIntegerForKey(StoreKey::timenow, 0);
    isTimeOne = store().getBoolForKey(StoreKey::istimeone, true);
    maxLife = store().getIntegerForKey(StoreKey::maxlife, StoreKey::kMaxLifeDefault);
    if (store().getBoolForKey(StoreKey::isFirstPlayGame, true)) {
        store().setIntegerForKey(StoreKey::maxlife, StoreKey::kMaxLifeDefault);
        store().setBoolForKey(StoreKey::isFirstPlayGame, false);
    }
}

LifeSystem::~LifeSystem() {
    engine::Director::getInstance().getScheduler().unschedule(this, kTickKey);
}

bool LifeSystem::init() {
    if (!Node::init()) return false;
    initTime();
    return true;
}

void LifeSystem::initTime() {
    timeAndTime();
    // The singleton never joins a scene, so its tick is not tied to a node
    // (which would never run and so never tick).
    engine::Director::getInstance().getScheduler().schedule(
        this, nullptr, [this](float dt) { updata(dt); }, 1.0f, engine::Scheduler::kRepeatForever, 0.0f, kTickKey);
    store().setIntegerForKey(StoreKey::life,
                             store().getIntegerForKey(StoreKey::life,
                                                      store().getIntegerForKey(StoreKey::maxlife, StoreKey::kMaxLifeDefault)));
}

void LifeSystem::updata(float) {
    ++tickedSeconds_;
    if (isTimeOne) {
        // A count at or above the cap has nothing to refill; no countdown.
        if (getLife() >= getMaxLife()) {
            timeNow = 0;
            return;
        }
        if (++timeNow >= lifeInterval) {
            timeNow = 0;
            addLife(1);
        }
        return;
    }
    if (++timeNow >= unlimitedPeriod) {
        isTimeOne = true;
        timeNow = 0;
    }
}

void LifeSystem::refill() {
    timeNow = 0;
    isTimeOne = true;
    store().setIntegerForKey(StoreKey::life, store().getIntegerForKey(StoreKey::maxlife, StoreKey::kMaxLifeDefault));
}

void LifeSystem::applyElapsed(int64_t elapsed) {
    if (isTimeOne) {
        const int64_t t = elapsed + timeNow;
        addLife(clampToInt(t / lifeInterval));
        timeNow = static_cast<int>(t % lifeInterval);
        return;
    }
    const int64_t t = elapsed + timeNow;
    if (t < unlimitedPeriod) {
        timeNow = static_cast<int>(t);
        return;
    }
    isTimeOne = true;
    addLife(clampToInt((t - unlimitedPeriod) / lifeInterval));
    timeNow = static_cast<int>((t - unlimitedPeriod) % lifeInterval);
}

void LifeSystem::timeAndTime() {
    const std::tm now = engine::DeviceClock::getInstance().localTime();
    const int y = now.tm_year + 1900, mo = now.tm_mon + 1, d = now.tm_mday;
    const int h = now.tm_hour, mi = now.tm_min, s = now.tm_sec;

    const int sy = store().getIntegerForKey(StoreKey::year, y);
    const int smo = store().getIntegerForKey(StoreKey::month, mo);
    const int sd = store().getIntegerForKey(StoreKey::day, d);
    const int sh = store().getIntegerForKey(StoreKey::hour, h);
    const int smi = store().getIntegerForKey(StoreKey::min, mi);
    const int ss = store().getIntegerForKey(StoreKey::second, s);

    // The day gap comes from the real calendar, so month ends, leap years and
    // the turn of the year count as one day, and a date after today (the
    // clock was moved back) is a negative gap. A damaged month or day in the
    // store cannot be placed on the calendar and is treated as far away.
    int64_t gap = 2;
    if (smo >= 1 && smo <= 12 && sd >= 1 && sd <= TimeRecorder::daysInMonth(sy, smo)) {
        gap = daysFromCivil(y, mo, d) - daysFromCivil(sy, smo, sd);
    }

    // Backwards cannot be trusted, so it refills and ends any unlimited
    // period; so do exactly two days away and any longer gap that crosses a
    // month. Three days or more inside one month are counted second by
    // second like a shorter absence, which fills the lives and keeps the
    // remainder on the countdown.
    const bool sameMonth = sy == y && smo == mo;
    if (gap < 0 || gap == 2 || (gap > 2 && !sameMonth)) {
        refill();
    } else {
        const int64_t elapsed = gap * kSecondsPerDay + int64_t(h - sh) * 3600 + int64_t(mi - smi) * 60 + (s - ss);
        if (elapsed < 0) {
            refill();
        } else {
            // Seconds the running app already counted one by one are not
            // counted again.
            applyElapsed(std::max<int64_t>(0, elapsed - tickedSeconds_));
        }
    }
    tickedSeconds_ = 0;

    store().setIntegerForKey(StoreKey::year, y);
    store().setIntegerForKey(StoreKey::month, mo);
    store().setIntegerForKey(StoreKey::day, d);
    store().setIntegerForKey(StoreKey::hour, h);
    store().setIntegerForKey(StoreKey::min, mi);
    store().setIntegerForKey(StoreKey::second, s);
    store().setIntegerForKey(StoreKey::timenow, timeNow);
    store().setBoolForKey(StoreKey::istimeone, isTimeOne);
    engine::log("--------------%d-%d-%d-%d-%d-%d", y, mo, d, h, mi, s);
}

void LifeSystem::setEndTime() {
    tickedSeconds_ = 0;
    const std::tm now = engine::DeviceClock::getInstance().localTime();
    store().setIntegerForKey(StoreKey::year, now.tm_year + 1900);
    store().setIntegerForKey(StoreKey::month, now.tm_mon + 1);
    store().setIntegerForKey(StoreKey::day, now.tm_mday);
    store().setIntegerForKey(StoreKey::hour, now.tm_hour);
    store().setIntegerForKey(StoreKey::min, now.tm_min);
    store().setIntegerForKey(StoreKey::second, now.tm_sec);
    store().setIntegerForKey(StoreKey::timenow, timeNow);
    store().setBoolForKey(StoreKey::istimeone, isTimeOne);
}

int LifeSystem::getLife() const { return store().getIntegerForKey(StoreKey::life, StoreKey::kMaxLifeDefault); }

void LifeSystem::addLife(int n) {
    const int64_t next = int64_t(getLife()) + n;
    store().setIntegerForKey(StoreKey::life, clampToInt(std::min<int64_t>(maxLife, std::max<int64_t>(0, next))));
}

void LifeSystem::setMaxLife(int n) {
    maxLife = n;
    store().setIntegerForKey(StoreKey::maxlife, n);
}

void LifeSystem::startUnlimited(int seconds) {
    isTimeOne = false;
    store().setBoolForKey(StoreKey::istimeone, false);
    unlimitedPeriod = seconds;
    timeNow = 0;
}

void LifeSystem::setTwoHour() { startUnlimited(7200); }
void LifeSystem::set30Min() { startUnlimited(1800); }

void LifeSystem::onAppLaunch() {
    getInstance()->timeAndTime();
    getInstance()->setMaxLife(StoreKey::kMaxLifeDefault);
    GlobalSchedule::start(1, 0);
}

void LifeSystem::onAppBackground() { getInstance()->timeAndTime(); }
void LifeSystem::onAppForeground() { getInstance()->timeAndTime(); }

void LifeSystem::onAppTerminate() {
    getInstance()->setEndTime();
    GlobalSchedule::stop();
}
