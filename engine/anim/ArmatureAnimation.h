#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/ArmatureData.h"

namespace engine {

class Armature;

/// Plays the movements of one armature, by index or name, at 60 frames per
/// second of game time. A movement plays with its own loop setting unless the
/// call overrides it. Frame events fire when playback reaches their frame
/// (frame 0 when a pass begins), once per pass; movement events report the
/// start, each loop pass and the end. A call-back may play another movement;
/// it takes over at once.
class ArmatureAnimation {
public:
    enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };
    using MovementCallback = std::function<void(Armature& armature, MovementEventType type, const std::string& movement)>;
    using FrameEventCallback = std::function<void(Armature& armature, const std::string& event, int frame)>;

    /// loop: -1 as the movement says, 0 once, 1 looping.
    void playWithIndex(int index, int loop = -1);
    void play(const std::string& movementName, int loop = -1);
    /// Stops and holds the pose shown.
    void stop();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPlaying() const { return playing_ && !paused_; }
    bool isComplete() const { return complete_; }

    int getMovementCount() const;
    /// -1 before anything was played.
    int getCurrentMovementIndex() const { return movement_; }
    std::string getCurrentMovementID() const;
    /// The frame shown, within the movement.
    float getCurrentFrame() const { return frame_; }
    void setSpeedScale(float scale) { speed_ = scale; }
    float getSpeedScale() const { return speed_; }

    void setMovementEventCallback(MovementCallback callback) { onMovement_ = std::move(callback); }
    void setFrameEventCallback(FrameEventCallback callback) { onFrameEvent_ = std::move(callback); }

    /// Advances playback (the armature calls it every frame).
    void update(float dt);

private:
    friend class Armature;
    explicit ArmatureAnimation(Armature& owner) : owner_(owner) {}
    const ArmatureMovementData* current() const;
    bool fireEvents(float from, float to);  // false when a call-back took over

    Armature& owner_;
    std::shared_ptr<const ArmatureData> data_;
    int movement_ = -1;
    bool loop_ = false, playing_ = false, paused_ = false, complete_ = false;
    float frame_ = 0;    // position within the pass
    float speed_ = 1;
    bool passStarted_ = false;  // frame-0 events of this pass have fired
    uint64_t generation_ = 0;
    MovementCallback onMovement_;
    FrameEventCallback onFrameEvent_;
};

}  // namespace engine
