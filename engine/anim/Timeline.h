#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/anim/TimelineData.h"

namespace engine {

/// The timeline of a layout file, run as an action on the layout's root node
/// (`root->runAction(timeline)`), so it steps on the game's clock and stops
/// with its node. It shows whole frames at 60 per second.
///
/// Playing a..b shows frame a at once and then one frame per 1/60 s. Frame
/// events fire when playback advances onto their frame (never for the first
/// frame of a play call, which is a jump); end-of-frame call-backs fire when
/// playback advances past their frame. Both fire once per pass. A call-back
/// may start another range; the new range takes over at once.
class Timeline : public Action {
public:
    /// Autoreleased; nullptr when data is null.
    static Timeline* create(std::shared_ptr<const TimelineData> data);

    /// Plays start..end once or looping (frames are clamped to the timeline).
    void gotoFrameAndPlay(int start, int end, bool loop);
    /// Plays start..the last frame.
    void gotoFrameAndPlay(int start, bool loop);
    /// Shows one frame and stops there.
    void gotoFrameAndPause(int frame);
    /// Plays a named range of the file; false when there is none.
    bool play(const std::string& animationName, bool loop);
    void pause() { playing_ = false; }
    void resume();
    bool isPlaying() const { return playing_; }

    int getCurrentFrame() const { return current_; }
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    bool isLooping() const { return loop_; }
    /// The timeline's last frame.
    int getDuration() const { return data_->duration; }
    bool hasAnimation(const std::string& name) const;
    /// Playback speed; 1 is 60 frames per second.
    void setTimeSpeed(float speed) { speed_ = speed; }
    float getTimeSpeed() const { return speed_; }

    using FrameEventCallback = std::function<void(const std::string& event, int frame)>;
    /// Receives every frame event of the file as it fires.
    void setFrameEventCallback(FrameEventCallback callback) { onEvent_ = std::move(callback); }
    /// Runs when playback advances past the end of frame; one call-back per
    /// (frame, key), a second one with the same pair replaces the first.
    void addFrameEndCallback(int frame, const std::string& key, std::function<void()> callback);
    void removeFrameEndCallback(int frame, const std::string& key);
    void clearFrameEndCallbacks() { frameEnd_.clear(); }
    /// Runs each time playback reaches the last frame of the playing range.
    void setLastFrameCallback(std::function<void()> callback) { onLastFrame_ = std::move(callback); }

    const TimelineData& getData() const { return *data_; }

    // Action
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    Action* clone() const override;

private:
    explicit Timeline(std::shared_ptr<const TimelineData> data);
    void bind();
    void applyFrame(int frame);
    void advanceOneFrame();
    void start(int startFrame, int endFrame, bool loop, bool play);

    std::shared_ptr<const TimelineData> data_;
    std::vector<RefPtr<Node>> bound_;  // per track; null when not found
    std::vector<int> shownImageKey_;   // per track: the image key last shown
    bool isBound_ = false;
    bool hasFrame_ = false;            // a frame was asked for before binding
    int start_ = 0, end_ = 0, current_ = 0;
    bool loop_ = false, playing_ = false;
    float speed_ = 1;
    double pending_ = 0;               // frames owed to playback
    uint64_t generation_ = 0;          // bumped by every play/goto call
    FrameEventCallback onEvent_;
    std::function<void()> onLastFrame_;
    std::map<std::pair<int, std::string>, std::function<void()>> frameEnd_;
};

}  // namespace engine
