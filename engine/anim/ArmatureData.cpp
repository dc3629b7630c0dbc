/*
 * Turns armature JSON into indexed, sorted data and samples it. parse() reads the bones first,
 * because movements refer to them by name and each key starts from its bone's setup pose. It then
 * stores one track per bone, ordered by frame, and poseAt() relies on both facts: it indexes
 * tracks by bone number and searches the keys by bisection. Faulty bones and tracks are skipped
 * with a log line, while text that is not an armature at all gives nullptr.
 */
#include "engine/anim/ArmatureData.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include <rapidjson/error/en.h>

#include "engine/anim/JsonFields.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Each field falls back to `base` on its own, so the same reader serves bones (over a default
// pose) and keys (over the bone's setup pose). Scale may also be a single number: 2 is read as (2,
// 2).
BonePose readPose(const json::Value& object, const BonePose& base) {
    BonePose pose = base;
    pose.position = json::getPair(object, "position", base.position);
    pose.rotation = json::getFloat(object, "rotation", base.rotation);
    pose.scale = json::getPair(object, "scale", base.scale, true);
    pose.opacity = json::getFloat(object, "opacity", base.opacity);
    pose.color = json::getColor3(object, "color", base.color);
    pose.display = json::getInt(object, "display", base.display);
    return pose;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// The clamp matters because the Back curves leave the 0..1 range: from 200 to 255 at t = 1.1 the
// sum is 260.5, which is stored as 255 instead of wrapping round.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    return json::clampByte(lerp(a, b, t));
}

}  // namespace

std::shared_ptr<const ArmatureData> ArmatureData::parse(const std::string& text, const std::string& name) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        logWarning("Armature: \"%s\" is not valid JSON (%s at %zu)", name.c_str(),
            rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
        return nullptr;
    }
    const json::Value* bones = json::member(doc, "bones");
    const json::Value* movements = json::member(doc, "movements");
    // json::member() gives nullptr on anything but an object, so a top-level array or number also
    // ends here instead of tripping a RapidJSON assertion.
    if (json::getString(doc, "type") != "bubble.armature" || !bones || !bones->IsArray() || !movements ||
        !movements->IsArray()) {
        logWarning("Armature: \"%s\" is not an armature file", name.c_str());
        return nullptr;
    }
    auto data = std::make_shared<ArmatureData>();
    data->name = json::getString(doc, "name", name);
    Vec2 size = json::getPair(doc, "size", Vec2(0, 0));
    data->size = Size(size.x, size.y);
    data->anchor = json::getPair(doc, "anchor", Vec2(0.5f, 0.5f));

    std::unordered_map<std::string, int> boneIndex;
    for (const json::Value& b : bones->GetArray()) {
        ArmatureBoneData bone;
        bone.name = json::getString(b, "name");
        // Names are the keys by which parents and tracks find a bone. With a duplicate, the first
        // bone keeps the name, and later references go to it.
        if (bone.name.empty() || boneIndex.count(bone.name)) {
            logWarning("Armature: \"%s\": a bone without a unique name is skipped", name.c_str());
            continue;
        }
        std::string parent = json::getString(b, "parent");
        if (!parent.empty()) {
            auto it = boneIndex.find(parent);
            // Only bones already read can be found, which is what keeps parents before children. A
            // parent listed later in the file counts as unknown, and the bone stays attached to
            // the armature itself.
            if (it == boneIndex.end()) {
                logWarning("Armature: \"%s\": bone \"%s\" names an unknown parent \"%s\"", name.c_str(), bone.name.c_str(),
                    parent.c_str());
            } else {
                bone.parent = it->second;
            }
        }
        bone.z = json::getInt(b, "z", 0);
        if (const json::Value* displays = json::member(b, "displays"); displays && displays->IsArray()) {
            for (const json::Value& d : displays->GetArray()) {
                if (d.IsString()) bone.displays.emplace_back(d.GetString(), d.GetStringLength());
            }
        }
        BonePose base;
        // Without pictures the default is -1, so a plain joint shows nothing; otherwise the first
        // picture is shown unless the file says differently.
        base.display = bone.displays.empty() ? -1 : 0;
        bone.setup = readPose(b, base);
        // The index must be taken before the push_back, while the size still equals the position
        // the bone is about to get.
        boneIndex.emplace(bone.name, static_cast<int>(data->bones.size()));
        data->bones.push_back(std::move(bone));
    }
    data->drawOrder.resize(data->bones.size());
    std::iota(data->drawOrder.begin(), data->drawOrder.end(), 0);
    // The sort is stable so that equal z keeps file order: z values 5, 0, 5 give the draw order 1,
    // 0, 2. Bones themselves are not moved, since parent indices and tracks refer to their
    // positions.
    std::stable_sort(data->drawOrder.begin(), data->drawOrder.end(),
                     [&](int a, int b) { return data->bones[a].z < data->bones[b].z; });

    for (const json::Value& m : movements->GetArray()) {
        ArmatureMovementData movement;
        movement.name = json::getString(m, "name");
        movement.duration = std::max(1, json::getInt(m, "duration", 1));
        movement.loop = json::getBool(m, "loop", false);
        // Every bone gets a track, even if it stays empty, because poseAt() indexes this vector
        // without a range check.
        movement.tracks.resize(data->bones.size());
        if (const json::Value* tracks = json::member(m, "tracks"); tracks && tracks->IsObject()) {
            for (auto it = tracks->MemberBegin(); it != tracks->MemberEnd(); ++it) {
                std::string boneName(it->name.GetString(), it->name.GetStringLength());
                auto found = boneIndex.find(boneName);
                // A known bone whose track is not an array is skipped here as well and keeps its
                // setup pose.
                if (found == boneIndex.end() || !it->value.IsArray()) {
                    logWarning("Armature: \"%s\": movement \"%s\" animates unknown bone \"%s\"", name.c_str(),
                        movement.name.c_str(), boneName.c_str());
                    continue;
                }
                auto& keys = movement.tracks[found->second];
                const BonePose& setup = data->bones[found->second].setup;
                for (const json::Value& k : it->value.GetArray()) {
                    ArmatureKey key;
                    key.frame = std::max(0, json::getInt(k, "frame", 0));
                    key.pose = readPose(k, setup);
                    key.ease = easeFromName(json::getString(k, "ease", "linear"));
                    keys.push_back(key);
                }
                // poseAt() needs ascending frames for its binary search. Keys on the same frame
                // stay in file order.
                std::stable_sort(keys.begin(), keys.end(),
                                 [](const ArmatureKey& a, const ArmatureKey& b) { return a.frame < b.frame; });
            }
        }
        if (const json::Value* events = json::member(m, "events"); events && events->IsArray()) {
            for (const json::Value& e : events->GetArray()) {
                TimelineEvent event{std::max(0, json::getInt(e, "frame", 0)), json::getString(e, "name")};
                // Events without a name are dropped, and negative frames were already raised to 0.
                if (!event.name.empty()) movement.events.push_back(std::move(event));
            }
            std::stable_sort(movement.events.begin(), movement.events.end(),
                             [](const TimelineEvent& a, const TimelineEvent& b) { return a.frame < b.frame; });
        }
        data->movements.push_back(std::move(movement));
    }
    return data;
}

// Outside the keyed range the first or last pose is held. Between two keys the ease of the earlier
// one shapes the progress: with keys at 10 and 20, frame 15 gives 0.5 before easing.
BonePose ArmatureData::poseAt(const ArmatureMovementData& movement, size_t bone, float frame) const {
    const auto& keys = movement.tracks[bone];
    if (keys.empty()) return bones[bone].setup;
    if (frame <= keys.front().frame) return keys.front().pose;
    if (frame >= keys.back().frame) return keys.back().pose;
    // Finds the first key strictly after `frame`. The two returns above guarantee that it exists
    // and has a predecessor, and since a.frame <= frame < b.frame the division below cannot be by
    // zero, even with several keys on one frame.
    auto it = std::upper_bound(keys.begin(), keys.end(), frame,
                               [](float f, const ArmatureKey& k) { return f < static_cast<float>(k.frame); });
    const ArmatureKey& b = *it;
    const ArmatureKey& a = *(it - 1);
    float t = applyEase(a.ease, (frame - a.frame) / static_cast<float>(b.frame - a.frame));
    BonePose pose;
    pose.position = Vec2(lerp(a.pose.position.x, b.pose.position.x, t), lerp(a.pose.position.y, b.pose.position.y, t));
    // Angles are blended as plain numbers, not along the shorter arc: 350 to 10 passes through 180
    // halfway.
    pose.rotation = lerp(a.pose.rotation, b.pose.rotation, t);
    pose.scale = Vec2(lerp(a.pose.scale.x, b.pose.scale.x, t), lerp(a.pose.scale.y, b.pose.scale.y, t));
    pose.opacity = lerp(a.pose.opacity, b.pose.opacity, t);
    pose.color = Color3B(lerpByte(a.pose.color.r, b.pose.color.r, t), lerpByte(a.pose.color.g, b.pose.color.g, t),
                         lerpByte(a.pose.color.b, b.pose.color.b, t));
    // A picture index cannot be blended, so the earlier key's picture stays until the next key is
    // reached.
    pose.display = a.pose.display;
    return pose;
}

}  // namespace engine
