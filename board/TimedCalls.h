#pragma once

#include <functional>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

/// Many delayed calls in one action: each call runs in the first frame at
/// which its delay has passed since the action started, as a delay followed
/// by a call-back would, in the order of the delays. A board that lets two
/// thousand cells fall starts one action instead of two thousand.
class TimedCalls : public engine::Action {
public:
    static TimedCalls* create();
    void add(float delay, std::function<void()> call);
    /// A call on one node, held until the call: a plain function and the
    /// node, so thousands of them allocate nothing each.
    void add(float delay, engine::Node* node, void (*call)(engine::Node*));
    void reserve(size_t count) { calls_.reserve(count); }
    bool empty() const { return calls_.empty(); }

    void startWithTarget(engine::Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return next_ >= calls_.size(); }
    engine::Action* clone() const override;

private:
    struct Call {
        float delay;
        std::function<void()> fn;
        void (*onNode)(engine::Node*) = nullptr;
        engine::RefPtr<engine::Node> node;
    };
    std::vector<Call> calls_;
    size_t next_ = 0;
    double elapsed_ = 0;
};
