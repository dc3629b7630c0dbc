/*
 * Moves playback through a movement and reports frame events, loop passes and the end through
 * call-backs. playWithIndex resets the state, and update then advances frame_ by game time, firing
 * the events in each stretch it covers. A call-back may start or stop playback in the middle of an
 * update, so generation_ is raised by both, and the code compares it after a call to learn whether
 * its own work is out of date.
 */
#include "engine/anim/ArmatureAnimation.h"

#include "engine/anim/Armature.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
// Frames are counted in floats from 1/60 s steps; a thousandth of a frame of
// slack keeps "frame 12 after 12 steps" true whatever the rounding.
constexpr float kSlack = 1e-3f;
}  // namespace

const ArmatureMovementData* ArmatureAnimation::current() const {
    if (!data_ || movement_ < 0 || movement_ >= static_cast<int>(data_->movements.size())) return nullptr;
    return &data_->movements[movement_];
}

int ArmatureAnimation::getMovementCount() const {
    return data_ ? static_cast<int>(data_->movements.size()) : 0;
}

std::string ArmatureAnimation::getCurrentMovementID() const {
    const ArmatureMovementData* m = current();
    return m ? m->name : std::string();
}

void ArmatureAnimation::playWithIndex(int index, int loop) {
    if (!data_ || index < 0 || index >= static_cast<int>(data_->movements.size())) {
        logWarning("Armature \"%s\": no movement %d", data_ ? data_->name.c_str() : "?", index);
        return;
    }
    movement_ = index;
    loop_ = loop < 0 ? data_->movements[index].loop : loop > 0;
    frame_ = 0;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    // Frame-0 events wait for the first update, so the START call-back comes before them.
    passStarted_ = false;
    ++generation_;
    if (onMovement_) {
        // The copy keeps the function alive while it runs, even if it installs another call-back
        // in its own place.
        auto callback = onMovement_;
        callback(owner_, MovementEventType::START, data_->movements[index].name);
    }
}

void ArmatureAnimation::play(const std::string& movementName, int loop) {
    if (data_) {
        for (size_t i = 0; i < data_->movements.size(); ++i) {
            if (data_->movements[i].name == movementName) {
                playWithIndex(static_cast<int>(i), loop);
                return;
            }
        }
    }
    logWarning("Armature \"%s\": no movement \"%s\"", data_ ? data_->name.c_str() : "?", movementName.c_str());
}

void ArmatureAnimation::stop() {
    playing_ = false;
    ++generation_;
}

bool ArmatureAnimation::fireEvents(float from, float to) {
    const ArmatureMovementData* m = current();
    if (!m || !onFrameEvent_) return true;
    const uint64_t generation = generation_;
    for (size_t i = 0; i < m->events.size(); ++i) {
        const TimelineEvent& e = m->events[i];
        float f = static_cast<float>(e.frame);
        // The start is excluded and the end included, so adjoining stretches never fire an event
        // twice: 11 to 12 fires frame 12, and 12 to 13 skips it. Starting from -1 lets frame 0 in.
        if (f > from + kSlack && f <= to + kSlack) {
            auto callback = onFrameEvent_;
            callback(owner_, e.name, e.frame);
            if (generation != generation_) return false;
        }
    }
    return true;
}

void ArmatureAnimation::update(float dt) {
    if (!playing_ || paused_) return;
    const ArmatureMovementData* m = current();
    if (!m) return;
    const uint64_t generation = generation_;
    if (!passStarted_) {
        passStarted_ = true;
        if (!fireEvents(-1, kSlack)) return;
    }
    const float duration = static_cast<float>(m->duration);
    // At speed 2, a dt of 0.05 s advances 0.05 * 60 * 2 = 6 frames.
    float to = frame_ + dt * 60.0f * speed_;
    // Several passes may end in one long frame; each reports its events.
    for (int guard = 0; guard < 1000; ++guard) {
        if (to < duration - kSlack) {
            if (!fireEvents(frame_, to)) return;
            frame_ = to;
            return;
        }
        if (!fireEvents(frame_, duration)) return;
        if (!loop_) {
            // The final state is set before the call-back, so a movement started from inside it is
            // not overwritten afterwards.
            frame_ = duration;
            playing_ = false;
            complete_ = true;
            if (onMovement_) {
                auto callback = onMovement_;
                callback(owner_, MovementEventType::COMPLETE, m->name);
            }
            return;
        }
        if (onMovement_) {
            auto callback = onMovement_;
            callback(owner_, MovementEventType::LOOP_COMPLETE, m->name);
            // After a takeover, m and the remaining time belong to the old movement and must not
            // be used.
            if (generation != generation_) return;
        }
        // The excess carries over: with a duration of 30, reaching 32.5 leaves 2.5 frames for the
        // next pass.
        to -= duration;
        frame_ = 0;
        if (!fireEvents(-1, kSlack)) return;
    }
    // Reached when 1000 passes did not use up the time, as with a looping movement of zero
    // duration, where the subtraction changes nothing. The rest of the time is dropped.
    frame_ = 0;
}

}  // namespace engine
