#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/BoneMath.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class Texture2D;

/// A skeletal animation ("skeleton.json" + ".atlas" + ".png"): named
/// animations played on tracks. Setting an animation on a track replaces
/// what it plays; adding one queues it after the track's last entry: it
/// starts `delay` seconds after that entry started, or, for a delay of 0 or
/// less, when that entry ends (plus the delay). A mix duration set for a pair
/// of animations blends the first into the second over that time. Higher
/// tracks are applied over lower ones. Time runs on the node's per-frame
/// update times the time scale; listeners hear of each completed pass and
/// each event, after the frame's pose is applied.
class SkeletonAnimation : public Node {
public:
    ENGINE_NODE_TYPE(SkeletonAnimation)
    /// nullptr with a log line when a file is missing or malformed. scale
    /// multiplies every position and size of the skeleton.
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonPath, const std::string& atlasPath,
                                                 float scale = 1);
    ~SkeletonAnimation() override;

    /// False (and nothing changes) when there is no such animation.
    bool setAnimation(int track, const std::string& name, bool loop);
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void setMix(const std::string& from, const std::string& to, float duration);
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }
    void clearTracks();
    void clearTrack(int track);
    bool hasAnimation(const std::string& name) const { return data_->findAnimation(name) != nullptr; }
    /// The animation a track plays now; "" when none (or its entry still
    /// waits for its delay).
    std::string getCurrentAnimationName(int track) const;

    using CompleteListener = std::function<void(int track, const std::string& animation)>;
    using EventListener = std::function<void(int track, const std::string& event)>;
    void setCompleteListener(CompleteListener listener) {
        onComplete_ = std::move(listener);
        ++listenerGeneration_;
    }
    void setEventListener(EventListener listener) {
        onEvent_ = std::move(listener);
        ++listenerGeneration_;
    }

    /// The bone's local values as last applied (setup values for an unknown
    /// bone).
    SkeletonBonePose getBonePose(const std::string& bone) const;
    /// The attachment a slot shows as last applied ("" empty or unknown).
    std::string getSlotAttachment(const std::string& slot) const;
    const SkeletonData& getSkeletonData() const { return *data_; }

    /// Playback resumes when a node taken out (and cleaned up) comes back.
    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Mat4& transform) override;

private:
    struct Entry {
        const SkeletonAnimationData* animation = nullptr;
        bool loop = false;
        float time = 0;         // since the entry began; < 0 while it waits
        bool begun = false;     // events at its time 0 have had their chance
        float startOffset = 0;  // queued: start after the previous entry's start
        float mixDuration = 0, mixTime = 0;
        std::shared_ptr<Entry> from;  // being mixed out
    };
    struct Track {
        std::shared_ptr<Entry> current;
        std::deque<std::shared_ptr<Entry>> queue;
    };
    struct Notice {
        int track;
        bool complete;
        const std::string* name;  // in the skeleton's data
    };
    struct Mix {
        const SkeletonAnimationData *from, *to;
        float duration;
    };

    // Attachment names point into the skeleton's data ("" for none), so a
    // pose is copied and applied without touching strings.
    struct Pose {
        std::vector<SkeletonBonePose> bones;
        std::vector<const std::string*> attachments;
        std::vector<Color4B> colors;
    };

    SkeletonAnimation() = default;
    Track& track(int index);
    std::shared_ptr<Entry> newEntry();
    float mixFor(const SkeletonAnimationData* from, const SkeletonAnimationData* to) const;
    void advance(int index, float dt);
    void collect(int index, Entry& entry, float from, float to);
    void applyPose();
    void applyEntry(const Entry& entry, Pose& pose) const;
    Sprite* spriteFor(const std::string& attachment);

    // Freed track entries' storage, for the next entries; declared before
    // the tracks so that it outlives every entry.
    struct SpareBlocks {
        std::vector<void*> blocks;
        SpareBlocks() = default;
        SpareBlocks(const SpareBlocks&) = delete;
        SpareBlocks& operator=(const SpareBlocks&) = delete;
        ~SpareBlocks();
    };
    SpareBlocks spareEntries_;
    std::shared_ptr<const SkeletonData> data_;
    float scale_ = 1, timeScale_ = 1;
    std::vector<Track> tracks_;
    std::vector<Mix> mixes_;
    std::vector<SkeletonBonePose> bones_;
    std::vector<const std::string*> attachments_;
    std::vector<Color4B> colors_;
    std::vector<Notice> notices_, noticesSent_;  // the second keeps its storage
    RefPtr<Texture2D> page_;
    std::unordered_map<std::string, RefPtr<Sprite>> sprites_;
    CompleteListener onComplete_;
    EventListener onEvent_;
    uint32_t listenerGeneration_ = 0;  // changes whenever a listener is set
    std::vector<BoneAffine> worldScratch_;  // per bone, reused by every draw
    std::vector<BoneTurn> turns_;           // per bone
    // Per slot: the attachment it showed last, its sprite and where the
    // picture sits on the bone.
    struct SlotPicture {
        const std::string* name = nullptr;
        Sprite* sprite = nullptr;
        BoneAffine local;
    };
    std::vector<SlotPicture> slotPictures_;
    Pose poseScratch_, mixScratch_[2];
};

}  // namespace engine
