/*
 * Keeps the clock of timed and instant actions. startWithTarget() rewinds; step() then turns frame
 * time into progress for update(), or calls execute() once. After that, further steps do nothing
 * until the next start.
 */
#include "engine/actions/Action.h"

namespace engine {

namespace {
// See Scheduler: float frame times may sum to a hair below a boundary.
constexpr double kTimeEpsilon = 1e-5;
}

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

bool ActionInterval::initWithDuration(float d) {
    duration_ = d < 0 ? 0 : d;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    // A zero duration also ends here, before the division by duration_ below.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        elapsed_ = duration_;
        done_ = true;
        update(1.0f);
        return;
    }
    update(static_cast<float>(elapsed_ / duration_));
}

bool ActionInterval::isDone() const { return done_; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    done_ = true;
    execute();
}

}  // namespace engine
