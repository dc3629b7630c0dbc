#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
    /// unique among such timers). node, when given, pauses the timer while
    /// the node is not running.
    void schedule(const void* target, Node* node, Callback callback, float interval, unsigned repeat, float delay, const std::string& key);
    void unschedule(const void* target, const std::string& key);
    void unscheduleAllForTarget(const void* target);
    bool isScheduled(const void* target, const std::string& key) const;
    /// A per-frame update is a timer of interval 0 under the key "update".
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(const void* target);

    /// Advances every timer by dt. Timers scheduled during a frame (or
    /// between two frames) first count time in the next update.
    /// Starts a new frame; things added from now on first run in the next.
    void beginFrame() { ++frame_; }
    void update(float dt);
    size_t timerCount() const;
    double getTime() const { return time_; }

private:
    struct Timer {
        const void* target;
        Node* node;  // target as a node, when it is one (paused while not running)
        std::string key;
        // Shared, so a fire holds it by a reference count instead of a copy
        // (a copy of a large lambda allocates, every frame).
        std::shared_ptr<const Callback> callback;
        // A node's per-frame update, called straight (no callback).
        Node* updates = nullptr;
        double interval;
        double delay;
        unsigned repeat;
        double elapsed = 0;     // since the timer began, delay included
        uint64_t fired = 0;     // how many times it has fired
        bool removed = false;
        uint64_t addedInFrame = 0;
    };
    std::vector<std::unique_ptr<Timer>> timers_;
    // Timers taken out, kept for the next ones: a node that comes and goes
    // (an idle effect) schedules its update without allocating.
    std::vector<std::unique_ptr<Timer>> spare_;
    uint64_t frame_ = 0;
    bool inUpdate_ = false;
    double time_ = 0;
    void compact();
    Timer& add(const void* target, Node* node, const std::string& key);
};

}  // namespace engine
