#pragma once

#include "engine/base/Ref.h"

/// The app-wide tick that counts running time for the free spin. One runs
/// from launch to the destruction of the application object; the count is
/// written to the store on every tick, so it survives a kill.
class GlobalSchedule : public engine::Ref {
public:
    /// Starts the tick (stopping one that already runs).
    static void start(float interval, float delay);
    static void stop();
    static int getPlayTimes();
    /// Back to 0, in the store and in the running tick.
    static void reset();

    GlobalSchedule(float interval, float delay);
    ~GlobalSchedule() override;
    void initData();
    void globalUpdate(float dt);

    int playTimes = 0;
    static GlobalSchedule* m_pSchedule;
};
