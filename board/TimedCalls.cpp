#include "board/TimedCalls.h"

#include <algorithm>

namespace {
// The same tolerance as the engine's timed actions, so a call is due in
// the same frame as a delay of that length.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

TimedCalls* TimedCalls::create() {
    auto* calls = new TimedCalls();
    calls->autorelease();
    return calls;
}

void TimedCalls::add(float delay, std::function<void()> call) { calls_.push_back({delay, std::move(call), nullptr, nullptr}); }

void TimedCalls::add(float delay, engine::Node* node, void (*call)(engine::Node*)) {
    calls_.push_back({delay, nullptr, call, engine::RefPtr<engine::Node>(node)});
}

void TimedCalls::startWithTarget(engine::Node* target) {
    engine::Action::startWithTarget(target);
    auto earlier = [](const Call& a, const Call& b) { return a.delay < b.delay; };
    // Callers mostly add in order already; sorting would only cost.
    if (!std::is_sorted(calls_.begin(), calls_.end(), earlier)) std::stable_sort(calls_.begin(), calls_.end(), earlier);
    next_ = 0;
    elapsed_ = 0;
}

void TimedCalls::step(float dt) {
    elapsed_ += dt;
    // A call may start or stop actions; it never touches this list.
    while (next_ < calls_.size() && calls_[next_].delay <= elapsed_ + kTimeEpsilon) {
        Call& c = calls_[next_];
        ++next_;
        if (c.onNode) {
            engine::RefPtr<engine::Node> node = std::move(c.node);
            c.onNode(node.get());
        } else {
            std::function<void()> fn = std::move(c.fn);
            fn();
        }
    }
}

engine::Action* TimedCalls::clone() const {
    auto* copy = new TimedCalls();
    copy->calls_ = calls_;
    return copy;
}
