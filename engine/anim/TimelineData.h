#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/base/Types.h"

namespace engine {

/// A picture named by a content file: a picture file, or a sprite frame of
/// the frame cache (with the sheet to load first, when given).
struct ImageRef {
    std::string file;
    std::string frame;
    std::string plist;
    bool empty() const { return file.empty() && frame.empty(); }
};

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Color, Anchor, Visible, Z, Image };

/// One keyframe; which fields count depends on the track's property.
struct TimelineKey {
    int frame = 0;
    float a = 0, b = 0, c = 0;  // pair (a, b), number a, colour (a, b, c)
    bool flag = false;          // visible
    int integer = 0;            // z
    ImageRef image;
    EaseType ease = EaseType::Linear;
};

struct TimelineTrack {
    std::string target;  // name path from the layout's root; "" is the root
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKey> keys;  // sorted by frame
};

struct TimelineEvent {
    int frame = 0;
    std::string name;
};

struct TimelineRange {
    std::string name;
    int start = 0, end = 0;
};

/// The parsed timeline of a layout file; shared, never changed once read.
struct TimelineData {
    int duration = 0;
    std::vector<TimelineEvent> events;     // sorted by frame
    std::vector<TimelineRange> animations;
    std::vector<TimelineTrack> tracks;

    /// The key pair around frame f of a track and the eased progress between
    /// them; both indices equal when f is outside the keys or on one.
    static void locate(const TimelineTrack& track, int frame, size_t& from, size_t& to, float& progress);
};

}  // namespace engine
