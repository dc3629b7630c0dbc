/*
 * Plays a shared TimelineData on a node tree in whole frames. startWithTarget binds each track to
 * a node, step turns elapsed time into owed frames, advanceOneFrame moves current_ and runs the
 * call-backs, and applyFrame writes the track values to the nodes. The play and goto calls all end
 * in start, which raises generation_; the loops that run call-backs compare that number afterwards
 * to notice that a new range has taken over.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/LayoutWidgets.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// With keys at frames 10 and 30, frame 15 gives t = 5 / 20 = 0.25, which the earlier key's ease
// then shapes. The early returns leave only frames strictly between the first and last key, so the
// search has a neighbour on both sides and the divisor is never zero.
void TimelineData::locate(const TimelineTrack& track, int frame, size_t& from, size_t& to, float& progress) {
    const auto& keys = track.keys;
    progress = 0;
    if (keys.empty()) { from = to = 0; return; }
    if (frame <= keys.front().frame) { from = to = 0; return; }
    if (frame >= keys.back().frame) { from = to = keys.size() - 1; return; }
    // First key after frame; the one before it is at or before frame.
    auto it = std::upper_bound(keys.begin(), keys.end(), frame,
                               [](int f, const TimelineKey& k) { return f < k.frame; });
    to = static_cast<size_t>(it - keys.begin());
    from = to - 1;
    const TimelineKey& a = keys[from];
    const TimelineKey& b = keys[to];
    if (frame == a.frame) { to = from; return; }
    float t = static_cast<float>(frame - a.frame) / static_cast<float>(b.frame - a.frame);
    progress = applyEase(a.ease, t);
}

// The range starts out as the whole timeline, so resume can play it without an earlier play call.
// data must not be null; create checks that.
Timeline::Timeline(std::shared_ptr<const TimelineData> data) : data_(std::move(data)) {
    end_ = data_->duration;
}

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) {
    if (!data) return nullptr;
    auto* t = new Timeline(std::move(data));
    t->autorelease();
    return t;
}

// Shares the parsed data only: the copy starts with default range, speed and no call-backs.
Action* Timeline::clone() const {
    return create(data_);
}

bool Timeline::hasAnimation(const std::string& name) const {
    return std::any_of(data_->animations.begin(), data_->animations.end(),
                       [&](const TimelineRange& r) { return r.name == name; });
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    isBound_ = false;
    bind();
    // Shows the frame chosen before there was a target. If none was chosen, the nodes keep their
    // look until playback advances.
    if (hasFrame_) applyFrame(current_);
}

// Adds one entry per track, null for a missing node, because applyFrame uses the same index for
// tracks, bound_ and shownImageKey_.
void Timeline::bind() {
    bound_.clear();
    // No key index is -1, so the first applyFrame after binding sets every image again.
    shownImageKey_.assign(data_->tracks.size(), -1);
    if (!target_) return;
    bound_.reserve(data_->tracks.size());
    for (const TimelineTrack& track : data_->tracks) {
        Node* node = target_;
        size_t pos = 0;
        const std::string& path = track.target;
        // Walks the path one name at a time: "panel/icon" looks up "panel", then "icon" inside it.
        // Empty parts are skipped, and an empty path stays at the target itself.
        while (node && pos < path.size()) {
            size_t slash = path.find('/', pos);
            if (slash == std::string::npos) slash = path.size();
            if (slash > pos) node = layout::childContainer(*node).getChildByName(path.substr(pos, slash - pos));
            pos = slash + 1;
        }
        if (!node) logWarning("Timeline: no node \"%s\" for a track", path.c_str());
        bound_.emplace_back(node);
    }
    isBound_ = true;
}

void Timeline::start(int startFrame, int endFrame, bool loop, bool play) {
    int last = data_->duration;
    startFrame = std::clamp(startFrame, 0, last);
    // Clamped against the corrected start, so a range never runs backwards: with 100 frames,
    // 120..50 becomes 100..100.
    endFrame = std::clamp(endFrame, startFrame, last);
    start_ = startFrame;
    end_ = endFrame;
    current_ = startFrame;
    loop_ = loop;
    playing_ = play;
    // Time owed to the old range is dropped, so the first frame of the new one is shown for its
    // full length.
    pending_ = 0;
    hasFrame_ = true;
    ++generation_;
    if (isBound_) applyFrame(current_);
}

void Timeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    start(startFrame, endFrame, loop, true);
}

void Timeline::gotoFrameAndPlay(int startFrame, bool loop) {
    start(startFrame, data_->duration, loop, true);
}

void Timeline::gotoFrameAndPause(int frame) {
    // Keeps the old end where possible, so resume can play on from here. The range now starts at
    // this frame, and a loop returns to it.
    start(frame, std::max(frame, end_), loop_, false);
}

bool Timeline::play(const std::string& animationName, bool loop) {
    for (const TimelineRange& r : data_->animations) {
        if (r.name == animationName) {
            gotoFrameAndPlay(r.start, r.end, loop);
            return true;
        }
    }
    logWarning("Timeline: no animation \"%s\"", animationName.c_str());
    return false;
}

void Timeline::resume() {
    // A range that has ended without looping stays stopped.
    if (current_ < end_ || loop_) playing_ = true;
}

void Timeline::addFrameEndCallback(int frame, const std::string& key, std::function<void()> callback) {
    frameEnd_[{frame, key}] = std::move(callback);
}

void Timeline::removeFrameEndCallback(int frame, const std::string& key) {
    frameEnd_.erase({frame, key});
}

void Timeline::step(float dt) {
    if (!playing_ || !isBound_) return;
    RefPtr<Timeline> keepAlive(this);  // a call-back may remove our node
    // The fraction of a frame is carried to the next step. At speed 2, a step of 1/60 s owes two
    // frames.
    pending_ += static_cast<double>(dt) * 60.0 * speed_;
    // A tiny tolerance so that 60 steps of 1/60 s make exactly 60 frames.
    while (playing_ && pending_ >= 1.0 - 1e-6) {
        pending_ -= 1.0;
        uint64_t generation = generation_;
        advanceOneFrame();
        // start has already cleared pending_, so the rest of this step is not spent on the new
        // range.
        if (generation != generation_) break;  // a call-back started a new range
    }
    // The tolerance can leave a tiny negative rest. A negative speed also ends here, so it holds
    // the frame and does not play backwards.
    if (pending_ < 0) pending_ = 0;
}

void Timeline::advanceOneFrame() {
    const uint64_t generation = generation_;
    const int leaving = current_;
    // End-of-frame call-backs of the frame we leave (copied: they may change the map).
    std::vector<std::function<void()>> ends;
    // The map is ordered by frame, then key, and "" sorts before other keys, so this finds the
    // frame's first entry.
    for (auto it = frameEnd_.lower_bound({leaving, std::string()});
         it != frameEnd_.end() && it->first.first == leaving; ++it) {
        ends.push_back(it->second);
    }
    for (auto& fn : ends) {
        if (fn) fn();
        // After a pause or a new range, the old advance must not move current_ any more.
        if (generation != generation_ || !playing_) return;
    }

    // Range 5..8 when looping shows 5, 6, 7, 8, 5.
    current_ = leaving >= end_ ? start_ : leaving + 1;
    applyFrame(current_);

    if (onEvent_) {
        std::vector<const TimelineEvent*> events;
        for (const TimelineEvent& e : data_->events) {
            if (e.frame == current_) events.push_back(&e);
        }
        // Called through a copy, since a call-back may replace onEvent_ while it runs.
        FrameEventCallback callback = onEvent_;
        for (const TimelineEvent* e : events) {
            callback(e->name, e->frame);
            if (generation != generation_) return;
        }
    }

    if (current_ == end_) {
        // Cleared before the call-back runs; doing it afterwards would stop a range that the
        // call-back has just started.
        if (!loop_) playing_ = false;
        if (onLastFrame_) {
            auto callback = onLastFrame_;
            callback();
        }
    }
}

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

uint8_t toByte(float v) {
    // Rounds and then limits, because an ease may overshoot the key values: 254.6 gives 255 and -3
    // gives 0.
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

void Timeline::applyFrame(int frame) {
    if (!isBound_) return;
    for (size_t i = 0; i < data_->tracks.size(); ++i) {
        Node* node = bound_[i].get();
        const TimelineTrack& track = data_->tracks[i];
        if (!node || track.keys.empty()) continue;
        size_t from = 0, to = 0;
        float t = 0;
        TimelineData::locate(track, frame, from, to, t);
        const TimelineKey& a = track.keys[from];
        const TimelineKey& b = track.keys[to];
        switch (track.property) {
        case TimelineProperty::Position:
            node->setPosition(lerp(a.a, b.a, t), lerp(a.b, b.b, t));
            break;
        case TimelineProperty::Scale:
            node->setScaleX(lerp(a.a, b.a, t));
            node->setScaleY(lerp(a.b, b.b, t));
            break;
        case TimelineProperty::Rotation:
            node->setRotation(lerp(a.a, b.a, t));
            break;
        case TimelineProperty::Opacity:
            node->setOpacity(toByte(lerp(a.a, b.a, t)));
            break;
        case TimelineProperty::Color:
            node->setColor(Color3B(toByte(lerp(a.a, b.a, t)), toByte(lerp(a.b, b.b, t)),
                                   toByte(lerp(a.c, b.c, t))));
            break;
        case TimelineProperty::Anchor:
            node->setAnchorPoint(Vec2(lerp(a.a, b.a, t), lerp(a.b, b.b, t)));
            break;
        case TimelineProperty::Visible:
            // Flags, z orders and images are not blended: the earlier key holds until the next
            // key's frame is reached.
            node->setVisible(a.flag);
            break;
        case TimelineProperty::Z:
            if (node->getLocalZOrder() != a.integer) node->setLocalZOrder(a.integer);
            break;
        case TimelineProperty::Image:
            // Loading a picture is not free: only when the key changes.
            if (shownImageKey_[i] != static_cast<int>(from)) {
                shownImageKey_[i] = static_cast<int>(from);
                layout::applyImage(*node, a.image);
            }
            break;
        }
    }
}

}  // namespace engine
