#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

/// Runs timers and per-frame updates. Timers fire in the order they were
/// scheduled; each fires as often as its interval fits into the time that
/// has passed, so a timer never drifts and never loses a tick. Timers of a
/// node that is not running wait; removing a node removes its timers.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    /// target may be nullptr for a timer owned by nobody (then key must be
    /// unique among such timers).
    void schedule(Node* target, Callback callback, float interval, unsigned repeat, float delay, const std::string& key);
    void unschedule(const void* target, const std::string& key);
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const void* target, const std::string& key) const;
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(const void* target);

    /// Advances every timer, then every node update, by dt.
    void update(float dt);
    double getTime() const { return time_; }

private:
    struct Timer {
        Node* target;
        std::string key;
        Callback callback;
        double interval;
        double delay;
        unsigned repeat;
        double elapsed = 0;     // since the timer began, delay included
        uint64_t fired = 0;     // how many times it has fired
        bool removed = false;
        bool firstFrame = true;
    };
    std::vector<Timer> timers_;
    std::vector<Node*> updates_;
    std::vector<bool> updateRemoved_;
    bool inUpdate_ = false;
    double time_ = 0;
    void compact();
};

}  // namespace engine
