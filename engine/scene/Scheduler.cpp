#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace engine {

namespace {
// Frame times are floats; sums of them may fall a hair short of an exact
// boundary (sixty frames of 1/60 s against one second). Anything within this
// margin counts as reached.
constexpr double kTimeEpsilon = 1e-5;
const std::string kUpdateKey = "update";
}  // namespace

void Scheduler::schedule(const void* target, Node* node, Callback callback, float interval, unsigned repeat,
                         float delay, const std::string& key) {
    for (auto& t : timers_) {
        if (!t->removed && t->target == target && t->key == key) {
            // Re-scheduling keeps the timer's place in the order and starts its
            // timing afresh.
            t->callback = std::make_shared<const Callback>(std::move(callback));
            t->updates = nullptr;
            t->interval = std::max(0.0f, interval);
            t->repeat = repeat;
            t->delay = std::max(0.0f, delay);
            t->elapsed = 0;
            t->fired = 0;
            t->addedInFrame = frame_;
            return;
        }
    }
    Timer& t = add(target, node, key);
    t.callback = std::make_shared<const Callback>(std::move(callback));
    t.interval = std::max(0.0f, interval);
    t.delay = std::max(0.0f, delay);
    t.repeat = repeat;
}

Scheduler::Timer& Scheduler::add(const void* target, Node* node, const std::string& key) {
    std::unique_ptr<Timer> t;
    if (spare_.empty()) {
        t = std::make_unique<Timer>();
    } else {
        t = std::move(spare_.back());
        spare_.pop_back();
    }
    t->target = target;
    t->node = node;
    t->key = key;
    t->callback.reset();
    t->updates = nullptr;
    t->interval = 0;
    t->delay = 0;
    t->repeat = kRepeatForever;
    t->elapsed = 0;
    t->fired = 0;
    t->removed = false;
    t->addedInFrame = frame_;
    timers_.push_back(std::move(t));
    return *timers_.back();
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    for (auto& t : timers_)
        if (t->target == target && t->key == key) t->removed = true;
    if (!inUpdate_) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    bool any = false;
    for (auto& t : timers_) {
        if (t->target == target && !t->removed) {
            t->removed = true;
            any = true;
        }
    }
    if (any && !inUpdate_) compact();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    for (const auto& t : timers_)
        if (!t->removed && t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(Node* target) {
    if (isScheduled(target, kUpdateKey)) return;
    add(target, target, kUpdateKey).updates = target;
}

void Scheduler::unscheduleUpdate(const void* target) { unschedule(target, kUpdateKey); }

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->removed; }));
}

void Scheduler::update(float dt) {
    time_ += dt;
    inUpdate_ = true;
    // Timers added by callbacks land at the end and wait for the next frame,
    // so the count taken here is all this frame visits.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        Timer* t = timers_[i].get();
        if (t->removed || t->addedInFrame >= frame_) continue;
        if (t->node && !t->node->isRunning()) continue;
        t->elapsed += dt;
        const uint64_t total = t->repeat == kRepeatForever ? UINT64_MAX : uint64_t(t->repeat) + 1;
        if (t->interval <= 0) {
            // Per-frame timer: once a frame after its delay.
            if (t->elapsed + kTimeEpsilon >= t->delay) {
                ++t->fired;
                if (t->fired >= total) t->removed = true;
                if (Node* node = t->updates) {
                    node->update(dt);
                    continue;
                }
                std::shared_ptr<const Callback> cb = t->callback;  // the callback may re-schedule this timer
                (*cb)(dt);
            }
            continue;
        }
        // Fire k (counting from 0) is due at delay + k * interval when there is
        // a delay, else at (k + 1) * interval: as many fires as fit.
        while (!t->removed && t->fired < total) {
            double due = t->delay > 0 ? t->delay + double(t->fired) * t->interval
                                      : double(t->fired + 1) * t->interval;
            if (t->elapsed + kTimeEpsilon < due) break;
            ++t->fired;
            if (t->fired >= total) t->removed = true;
            const uint64_t generation = t->addedInFrame;
            if (Node* node = t->updates) {
                node->update(static_cast<float>(t->interval));
            } else {
                std::shared_ptr<const Callback> cb = t->callback;
                (*cb)(static_cast<float>(t->interval));
            }
            // Re-scheduled from inside its own callback: its timing restarted.
            if (t->addedInFrame != generation) break;
        }
    }
    inUpdate_ = false;
    compact();
}

void Scheduler::compact() {
    // In place and in order; a removed timer lets go of its callback (and
    // what that holds) here, and is kept for reuse.
    size_t kept = 0;
    const size_t spareBefore = spare_.size();
    for (size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i]->removed) {
            spare_.push_back(std::move(timers_[i]));
        } else {
            if (kept != i) timers_[kept] = std::move(timers_[i]);
            ++kept;
        }
    }
    timers_.resize(kept);
    // Letting go of a callback may free things that schedule or unschedule
    // timers; by now the list is whole again.
    for (size_t i = spareBefore; i < spare_.size(); ++i) {
        if (!spare_[i]->callback) continue;
        std::shared_ptr<const Callback> callback = std::move(spare_[i]->callback);
        spare_[i]->callback.reset();
    }
}

}  // namespace engine
