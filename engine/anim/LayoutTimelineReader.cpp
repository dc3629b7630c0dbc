// Reads the "timeline" object of a layout file into TimelineData.

#include <algorithm>

#include "engine/anim/JsonFields.h"
#include "engine/anim/LayoutWidgets.h"
#include "engine/anim/TimelineData.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// The match is exact and case-sensitive. On a miss out keeps its old value, so the caller must
// test the result before using it.
bool propertyFromName(const std::string& name, TimelineProperty& out) {
    struct Entry { const char* name; TimelineProperty property; };
    static const Entry kNames[] = {
        {"position", TimelineProperty::Position}, {"scale", TimelineProperty::Scale},
        {"rotation", TimelineProperty::Rotation}, {"opacity", TimelineProperty::Opacity},
        {"color", TimelineProperty::Color},       {"anchor", TimelineProperty::Anchor},
        {"visible", TimelineProperty::Visible},   {"z", TimelineProperty::Z},
        {"image", TimelineProperty::Image},
    };
    for (const Entry& e : kNames) {
        if (name == e.name) { out = e.property; return true; }
    }
    return false;
}

/// Reads one key's value for the property; false when it has the wrong shape.
bool readValue(TimelineProperty property, const json::Value& v, TimelineKey& key) {
    switch (property) {
    case TimelineProperty::Position:
    case TimelineProperty::Anchor:
    case TimelineProperty::Scale: {
        // Only Scale passes true here. All three properties store their pair in a and b, so the
        // numbers mean nothing without the track's property.
        auto pair = json::toPair(v, property == TimelineProperty::Scale);
        if (!pair) return false;
        key.a = pair->x;
        key.b = pair->y;
        return true;
    }
    case TimelineProperty::Rotation:
    case TimelineProperty::Opacity:
        if (!v.IsNumber()) return false;
        key.a = v.GetFloat();
        return true;
    case TimelineProperty::Color: {
        auto c = json::toColor(v);
        if (!c) return false;
        key.a = c->r; key.b = c->g; key.c = c->b;
        return true;
    }
    case TimelineProperty::Visible:
        if (!v.IsBool()) return false;
        key.flag = v.GetBool();
        return true;
    case TimelineProperty::Z:
        if (!v.IsNumber()) return false;
        // RapidJSON does not count a number written with a fraction, even 2.0, as an int, so it
        // goes through double and is cut toward zero: 2.7 gives 2.
        key.integer = v.IsInt() ? v.GetInt() : static_cast<int>(v.GetDouble());
        return true;
    case TimelineProperty::Image:
        key.image = layout::readImageRef(&v);
        // Anything but an object comes back as an empty reference, so a value of the wrong type is
        // rejected by the same test.
        return !key.image.empty();
    }
    return false;
}

}  // namespace

// The result is never null: a missing timeline gives empty data. Bad entries are dropped one by
// one and the rest is kept.
std::shared_ptr<const TimelineData> parseTimelineData(const rapidjson::Value* timeline, const std::string& name) {
    auto data = std::make_shared<TimelineData>();
    if (!timeline || !timeline->IsObject()) return data;
    // The highest frame among the entries that are kept. It becomes the lower bound of the
    // duration.
    int lastFrame = 0;

    if (const json::Value* events = json::member(*timeline, "events"); events && events->IsArray()) {
        for (const json::Value& e : events->GetArray()) {
            // A negative frame is moved to 0. Events without a name are dropped before they can
            // raise lastFrame.
            TimelineEvent event{std::max(0, json::getInt(e, "frame", 0)), json::getString(e, "name")};
            if (event.name.empty()) continue;
            lastFrame = std::max(lastFrame, event.frame);
            data->events.push_back(std::move(event));
        }
        // Playback order is by frame; the stable sort keeps events that share a frame in file
        // order.
        std::stable_sort(data->events.begin(), data->events.end(),
                         [](const TimelineEvent& a, const TimelineEvent& b) { return a.frame < b.frame; });
    }

    if (const json::Value* ranges = json::member(*timeline, "animations"); ranges && ranges->IsArray()) {
        for (const json::Value& r : ranges->GetArray()) {
            TimelineRange range{json::getString(r, "name"), json::getInt(r, "start", 0), json::getInt(r, "end", 0)};
            // A negative start rejects the whole range instead of being moved to 0 as event and
            // key frames are. A range with start equal to end is accepted.
            if (range.name.empty() || range.end < range.start || range.start < 0) {
                logWarning("LayoutReader: \"%s\": bad animation range \"%s\" skipped", name.c_str(), range.name.c_str());
                continue;
            }
            lastFrame = std::max(lastFrame, range.end);
            data->animations.push_back(std::move(range));
        }
    }

    if (const json::Value* tracks = json::member(*timeline, "tracks"); tracks && tracks->IsArray()) {
        for (const json::Value& t : tracks->GetArray()) {
            TimelineTrack track;
            track.target = json::getString(t, "target");
            std::string property = json::getString(t, "property");
            // Without a known property the values cannot be read, so the whole track goes, keys
            // included.
            if (!propertyFromName(property, track.property)) {
                logWarning("LayoutReader: \"%s\": unknown timeline property \"%s\" skipped", name.c_str(), property.c_str());
                continue;
            }
            const json::Value* keys = json::member(t, "keys");
            if (!keys || !keys->IsArray()) continue;
            for (const json::Value& k : keys->GetArray()) {
                const json::Value* value = json::member(k, "value");
                TimelineKey key;
                // Clamping comes before the duplicate check below, so keys at -3 and 0 both land
                // on frame 0 and only one survives.
                key.frame = std::max(0, json::getInt(k, "frame", 0));
                key.ease = easeFromName(json::getString(k, "ease", "linear"));
                if (!value || !readValue(track.property, *value, key)) {
                    logWarning("LayoutReader: \"%s\": bad %s key at frame %d of \"%s\" skipped", name.c_str(),
                        property.c_str(), key.frame, track.target.c_str());
                    continue;
                }
                lastFrame = std::max(lastFrame, key.frame);
                track.keys.push_back(std::move(key));
            }
            // The sort has to be stable, because the merge below relies on file order within a
            // frame. Keys A at 10, B at 0 and C at 10 sort to B, A, C, and the merge leaves B, C.
            std::stable_sort(track.keys.begin(), track.keys.end(),
                             [](const TimelineKey& a, const TimelineKey& b) { return a.frame < b.frame; });
            // Two keys on one frame: the later one in the file wins.
            std::vector<TimelineKey> unique;
            for (auto& key : track.keys) {
                if (!unique.empty() && unique.back().frame == key.frame) unique.back() = std::move(key);
                else unique.push_back(std::move(key));
            }
            track.keys = std::move(unique);
            // A track that lost all its keys is left out, so a stored track has at least one key.
            if (!track.keys.empty()) data->tracks.push_back(std::move(track));
        }
    }

    // The file's duration can lengthen the timeline but not cut it: with a last frame of 40, a
    // duration of 30 gives 40, 60 gives 60, and none gives 40.
    data->duration = std::max(lastFrame, json::getInt(*timeline, "duration", lastFrame));
    return data;
}

}  // namespace engine
