#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/anim/TimelineData.h"
#include "engine/base/Types.h"

namespace engine {

/// A bone's local pose: relative to its parent bone, clockwise degrees.
struct BonePose {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    float opacity = 255;
    Color3B color;
    int display = 0;  // index into the bone's displays; -1 shows nothing
};

struct ArmatureBoneData {
    std::string name;
    int parent = -1;  // index of the parent bone, -1 for the armature itself
    int z = 0;
    std::vector<std::string> displays;  // sprite-frame names
    BonePose setup;
};

/// A full pose of one bone at a frame (values a file left out are the
/// bone's setup values).
struct ArmatureKey {
    int frame = 0;
    BonePose pose;
    EaseType ease = EaseType::Linear;
};

struct ArmatureMovementData {
    std::string name;
    int duration = 1;  // frames at 60 per second
    bool loop = false;
    std::vector<std::vector<ArmatureKey>> tracks;  // per bone, sorted; empty: setup pose
    std::vector<TimelineEvent> events;             // sorted by frame
};

/// A parsed armature file (".ExportJson"); shared and never changed.
struct ArmatureData {
    std::string name;
    Size size;
    Vec2 anchor{0.5f, 0.5f};
    std::vector<ArmatureBoneData> bones;  // parents before children
    std::vector<int> drawOrder;           // bone indices by z, then file order
    std::vector<ArmatureMovementData> movements;

    /// Parses the JSON text; nullptr with a log line when it is not an
    /// armature file. `name` is used in log lines and as the default name.
    static std::shared_ptr<const ArmatureData> parse(const std::string& text, const std::string& name);
    /// The pose of a bone at a (fractional) frame of a movement.
    BonePose poseAt(const ArmatureMovementData& movement, size_t bone, float frame) const;
};

}  // namespace engine
