#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/base/Types.h"

namespace engine {

/// A bone's local values: relative to its parent, clockwise degrees.
struct SkeletonBonePose {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
};

struct SkeletonBoneData {
    std::string name;
    int parent = -1;
    SkeletonBonePose setup;
};

struct SkeletonSlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // setup attachment; "" empty
    Color4B color{255, 255, 255, 255};
};

struct SkeletonAttachmentData {
    std::string region;
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    Size size;  // as drawn; zero: the region's original size
};

/// A region of the atlas page, in page pixels (y down from the top).
struct AtlasRegion {
    Rect rect;
    bool rotated = false;
    Size original;
    Vec2 offset;  // of the trimmed rectangle inside the original, from bottom-left
};

/// Keys of one animated value; `value` holds up to four numbers.
struct SkeletonKey {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
    std::string name;  // attachment keys
    EaseType ease = EaseType::Linear;
};

struct SkeletonBoneTimelines {
    std::vector<SkeletonKey> position, rotation, scale;
};

struct SkeletonSlotTimelines {
    std::vector<SkeletonKey> attachment, color;
};

struct SkeletonEventKey {
    float time = 0;
    std::string name;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;
    std::vector<std::pair<int, SkeletonBoneTimelines>> bones;  // by bone index
    std::vector<std::pair<int, SkeletonSlotTimelines>> slots;  // by slot index
    std::vector<SkeletonEventKey> events;                       // sorted by time
};

/// A parsed skeleton ("skeleton.json") with its atlas; shared, never changed.
struct SkeletonData {
    std::vector<SkeletonBoneData> bones;  // parents first
    std::vector<SkeletonSlotData> slots;  // draw order
    std::unordered_map<std::string, SkeletonAttachmentData> attachments;
    std::unordered_map<std::string, SkeletonAnimationData> animations;
    std::unordered_map<std::string, AtlasRegion> regions;
    std::string pagePath;  // the atlas page picture

    /// nullptr with a log line when either text is malformed.
    static std::shared_ptr<const SkeletonData> parse(const std::string& json, const std::string& atlas,
                                                     const std::string& atlasPath, const std::string& name);
    /// Reads and parses both files (cached by path); nullptr when missing
    /// or malformed.
    static std::shared_ptr<const SkeletonData> load(const std::string& jsonPath, const std::string& atlasPath);
    static void clearCache();

    const SkeletonAnimationData* findAnimation(const std::string& name) const;
    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
};

/// Value of keys at time t: into out[0..count), false when keys is empty.
bool sampleKeys(const std::vector<SkeletonKey>& keys, float t, int count, float* out);
/// The attachment name held at time t (keys sorted); nullptr before the first.
const std::string* sampleAttachment(const std::vector<SkeletonKey>& keys, float t);

}  // namespace engine
