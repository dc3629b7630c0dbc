/*
 * Counts timer ticks in one running object and mirrors the count in the store. The constructor
 * loads the stored count, schedules the tick and registers the object in m_pSchedule; stop
 * releases it, and its destructor unschedules the tick.
 */
#include "progress/GlobalSchedule.h"

#include "engine/base/KeyValueStore.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "progress/StoreKeys.h"

namespace {
constexpr const char* kTickKey = "GlobalSchedule::globalUpdate";
engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
}  // namespace

GlobalSchedule* GlobalSchedule::m_pSchedule = nullptr;

void GlobalSchedule::start(float interval, float delay) {
    // Two ticks would count every second twice and share one timer key.
    stop();
    // The result needs no variable: the constructor puts the object in m_pSchedule, through which
    // stop later releases it.
    new GlobalSchedule(interval, delay);
}

void GlobalSchedule::stop() {
    engine::log("GlobalSchedule().stop()");
    if (m_pSchedule) {
        GlobalSchedule* running = m_pSchedule;
        // Cleared before the release, so nothing can reach the object through m_pSchedule while it
        // is being destroyed.
        m_pSchedule = nullptr;
        running->release();
    }
}

// Gives 0 when no tick runs, even if the store holds a higher count.
int GlobalSchedule::getPlayTimes() { return m_pSchedule ? m_pSchedule->playTimes : 0; }

void GlobalSchedule::reset() {
    store().setIntegerForKey(StoreKey::Spin_Times, 0);
    if (m_pSchedule) m_pSchedule->playTimes = store().getIntegerForKey(StoreKey::Spin_Times, 0);
}

GlobalSchedule::GlobalSchedule(float interval, float delay) {
    engine::log("GlobalSchedule()");
    initData();
    engine::Director::getInstance().getScheduler().schedule(
        this, nullptr, [this](float dt) { globalUpdate(dt); }, interval, engine::Scheduler::kRepeatForever, delay, kTickKey);
    m_pSchedule = this;
}

GlobalSchedule::~GlobalSchedule() {
    engine::log("~GlobalSchedule()");
    // The scheduled lambda holds a plain this, so it must go before the object does; target and
    // key must match those given to schedule.
    engine::Director::getInstance().getScheduler().unschedule(this, kTickKey);
}

void GlobalSchedule::initData() { playTimes = store().getIntegerForKey(StoreKey::Spin_Times, 0); }

// Adds one per call and ignores the elapsed time, so the count equals seconds only with an
// interval of 1.
void GlobalSchedule::globalUpdate(float) {
    ++playTimes;
    store().setIntegerForKey(StoreKey::Spin_Times, playTimes);
}
