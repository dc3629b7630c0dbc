/*
 * Turns a skeleton's JSON text and atlas text into one SkeletonData, and samples its keys at a
 * given time. load reads both files, passes the texts to parse and caches the result by path pair;
 * parse reads the atlas regions, then bones, slots, attachments and animations. Bones must come
 * before slots, and both before animations, because those store indices looked up by name in what
 * has been read so far. readKeys leaves each list sorted by time, and both sampling functions
 * depend on that order.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <sstream>

#include <rapidjson/error/en.h>

#include "engine/anim/JsonFields.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Carriage returns count as blanks, so an atlas with CRLF line ends parses the same once getline
// has removed the newline.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

/// "a, b" as two numbers.
bool readTwo(const std::string& value, float& a, float& b) {
    // Stream extraction skips blanks but stops at a comma, so "12, 34" has to become "12  34"
    // first. Anything after the second number is ignored.
    std::string v = value;
    std::replace(v.begin(), v.end(), ',', ' ');
    std::istringstream in(v);
    return static_cast<bool>(in >> a >> b);
}

// The slash is kept so that a file name can be appended directly; a path without one gives "",
// which leaves the name as it is.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// Reads line by line with two pieces of state: the first non-blank line names the page, and after
// it a line without a colon opens a region that the indented "key: value" lines below it fill. An
// entry with an unknown key or unreadable numbers is ignored and the region keeps its earlier
// value.
bool parseAtlas(const std::string& text, const std::string& atlasPath, SkeletonData& data) {
    std::istringstream in(text);
    std::string line;
    std::string page;
    AtlasRegion* region = nullptr;
    while (std::getline(in, line)) {
        std::string t = trim(line);
        if (t.empty()) continue;
        // Tested on the raw line because trim has removed the indentation from t. line[0] exists,
        // since t is not empty here.
        bool indented = line[0] == ' ' || line[0] == '\t';
        size_t colon = t.find(':');
        if (page.empty()) {
            page = t;
            continue;
        }
        if (colon == std::string::npos) {
            // A repeated name reopens the same region, so later values overwrite earlier ones. The
            // pointer stays valid while more regions are added, because unordered_map does not
            // move its elements.
            region = &data.regions[t];
            continue;
        }
        std::string key = trim(t.substr(0, colon));
        std::string value = trim(t.substr(colon + 1));
        if (!region || !indented) continue;  // page header keys (size, format, filter, repeat)
        float a = 0, b = 0;
        if (key == "rotate") {
            region->rotated = value == "true" || value == "90";
        } else if (key == "xy" && readTwo(value, a, b)) {
            region->rect.origin = Vec2(a, b);
        } else if (key == "size" && readTwo(value, a, b)) {
            region->rect.size = Size(a, b);
            // The packed size stands in for the original only while that is unset, so an "orig"
            // entry wins in either order: size 30x40 with orig 50x60 ends as 50x60.
            if (region->original.width == 0) region->original = Size(a, b);
        } else if (key == "orig" && readTwo(value, a, b)) {
            region->original = Size(a, b);
        } else if (key == "offset" && readTwo(value, a, b)) {
            region->offset = Vec2(a, b);
        }
    }
    if (page.empty()) return false;
    std::string beside = folderOf(atlasPath) + page;
    if (FileUtils::getInstance().isFileExist(beside)) {
        data.pagePath = beside;
    } else {
        // With no page file beside the atlas, the picture is assumed to share the atlas's name:
        // "ui/hero.atlas" gives "ui/hero.png". This fallback path is not checked for existence.
        std::string base = atlasPath;
        if (base.size() > 6 && base.compare(base.size() - 6, 6, ".atlas") == 0) base.resize(base.size() - 6);
        data.pagePath = base + ".png";
    }
    return true;
}

// count picks how a key is read: 0 a name, 1 a number, 2 a pair, anything else a colour in four
// numbers. A key whose value does not fit is dropped, and a missing list gives an empty result,
// which sampleKeys answers with false.
std::vector<SkeletonKey> readKeys(const json::Value* list, int count) {
    std::vector<SkeletonKey> keys;
    if (!list || !list->IsArray()) return keys;
    for (const json::Value& k : list->GetArray()) {
        SkeletonKey key;
        key.time = std::max(0.0f, json::getFloat(k, "time", 0));
        key.ease = easeFromName(json::getString(k, "ease", "linear"));
        const json::Value* v = json::member(k, "value");
        if (count == 0) {
            key.name = json::getString(k, "name");
        } else if (count == 1) {
            if (!v || !v->IsNumber()) continue;
            key.value[0] = v->GetFloat();
        } else if (count == 2) {
            auto pair = v ? json::toPair(*v, true) : std::nullopt;
            if (!pair) continue;
            key.value[0] = pair->x;
            key.value[1] = pair->y;
        } else {
            auto c = v ? json::toColor(*v) : std::nullopt;
            if (!c) continue;
            key.value[0] = c->r; key.value[1] = c->g; key.value[2] = c->b; key.value[3] = c->a;
        }
        keys.push_back(std::move(key));
    }
    // Stable, so keys with equal times keep their file order; the samplers then let the last of
    // them win, which makes an instant jump possible.
    std::stable_sort(keys.begin(), keys.end(), [](const SkeletonKey& a, const SkeletonKey& b) { return a.time < b.time; });
    return keys;
}

// Needs sorted keys, so that the last one is the latest. An empty list gives 0, which cannot raise
// the duration.
float lastTime(const std::vector<SkeletonKey>& keys) {
    return keys.empty() ? 0 : keys.back().time;
}

}  // namespace

bool sampleKeys(const std::vector<SkeletonKey>& keys, float t, int count, float* out) {
    if (keys.empty()) return false;
    const SkeletonKey* a = &keys.front();
    const SkeletonKey* b = a;
    float p = 0;
    // Handled before the search so that upper_bound finds a key later than t and never returns
    // end(); the test against the first key does the same for it - 1.
    if (t >= keys.back().time) {
        a = b = &keys.back();
    } else if (t > keys.front().time) {
        auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const SkeletonKey& k) { return x < k.time; });
        b = &*it;
        a = &*(it - 1);
        float span = b->time - a->time;
        p = span > 0 ? applyEase(a->ease, (t - a->time) / span) : 1;
    }
    for (int i = 0; i < count; ++i) out[i] = a->value[i] + (b->value[i] - a->value[i]) * p;
    return true;
}

// Names cannot be blended, so the last key at or before t holds. The pointer refers into keys and
// is valid only as long as they are.
const std::string* sampleAttachment(const std::vector<SkeletonKey>& keys, float t) {
    const std::string* name = nullptr;
    for (const SkeletonKey& k : keys) {
        if (k.time > t) break;
        name = &k.name;
    }
    return name;
}

std::shared_ptr<const SkeletonData> SkeletonData::parse(const std::string& jsonText, const std::string& atlasText,
                                                        const std::string& atlasPath, const std::string& name) {
    rapidjson::Document doc;
    doc.Parse(jsonText.c_str(), jsonText.size());
    if (doc.HasParseError()) {
        logWarning("Skeleton: \"%s\" is not valid JSON (%s at %zu)", name.c_str(),
            rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
        return nullptr;
    }
    const json::Value* bones = json::member(doc, "bones");
    const json::Value* slots = json::member(doc, "slots");
    const json::Value* animations = json::member(doc, "animations");
    // The attachments object is optional and so not tested here; these three containers must exist
    // with the right kind before they are iterated below.
    if (json::getString(doc, "type") != "bubble.skeleton" || !bones || !bones->IsArray() || !slots ||
        !slots->IsArray() || !animations || !animations->IsObject()) {
        logWarning("Skeleton: \"%s\" is not a skeleton file", name.c_str());
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    if (!parseAtlas(atlasText, atlasPath, *data)) {
        logWarning("Skeleton: atlas \"%s\" has no page", atlasPath.c_str());
        return nullptr;
    }
    for (const json::Value& b : bones->GetArray()) {
        SkeletonBoneData bone;
        bone.name = json::getString(b, "name");
        std::string parent = json::getString(b, "parent");
        // findBone sees only the bones accepted so far, so the first of two equal names wins.
        if (bone.name.empty() || data->findBone(bone.name) >= 0) {
            logWarning("Skeleton: \"%s\": a bone without a unique name is skipped", name.c_str());
            continue;
        }
        // Looked up before this bone is added, so a parent's index is always lower than its
        // child's. A parent listed later in the file counts as unknown, and the bone is kept as a
        // root with -1.
        bone.parent = parent.empty() ? -1 : data->findBone(parent);
        if (!parent.empty() && bone.parent < 0) {
            logWarning("Skeleton: \"%s\": bone \"%s\" names an unknown parent", name.c_str(), bone.name.c_str());
        }
        bone.setup.position = json::getPair(b, "position", Vec2());
        bone.setup.rotation = json::getFloat(b, "rotation", 0);
        bone.setup.scale = json::getPair(b, "scale", Vec2(1, 1), true);
        data->bones.push_back(std::move(bone));
    }
    // Slots fall back to bone 0, so at least one bone has to exist.
    if (data->bones.empty()) {
        logWarning("Skeleton: \"%s\" has no bones", name.c_str());
        return nullptr;
    }
    for (const json::Value& s : slots->GetArray()) {
        SkeletonSlotData slot;
        slot.name = json::getString(s, "name");
        // An unknown bone gives -1, which is raised to 0: the slot hangs on the first bone.
        slot.bone = std::max(0, data->findBone(json::getString(s, "bone")));
        slot.attachment = json::getString(s, "attachment");
        if (const json::Value* c = json::member(s, "color")) slot.color = json::toColor(*c).value_or(slot.color);
        data->slots.push_back(std::move(slot));
    }
    if (const json::Value* atts = json::member(doc, "attachments"); atts && atts->IsObject()) {
        for (auto it = atts->MemberBegin(); it != atts->MemberEnd(); ++it) {
            SkeletonAttachmentData a;
            a.region = json::getString(it->value, "region");
            a.position = json::getPair(it->value, "position", Vec2());
            a.rotation = json::getFloat(it->value, "rotation", 0);
            a.scale = json::getPair(it->value, "scale", Vec2(1, 1), true);
            Vec2 size = json::getPair(it->value, "size", Vec2());
            a.size = Size(size.x, size.y);
            // emplace leaves an existing entry alone, so the first of two attachments with the
            // same name is kept.
            data->attachments.emplace(std::string(it->name.GetString(), it->name.GetStringLength()), std::move(a));
        }
    }
    for (auto it = animations->MemberBegin(); it != animations->MemberEnd(); ++it) {
        SkeletonAnimationData anim;
        anim.name.assign(it->name.GetString(), it->name.GetStringLength());
        // Collects the latest key or event time of the animation, to serve as its duration when
        // the file gives none.
        float last = 0;
        if (const json::Value* bs = json::member(it->value, "bones"); bs && bs->IsObject()) {
            for (auto b = bs->MemberBegin(); b != bs->MemberEnd(); ++b) {
                int index = data->findBone(std::string(b->name.GetString(), b->name.GetStringLength()));
                // Timelines for unknown bones are dropped silently, and their keys do not lengthen
                // the animation.
                if (index < 0) continue;
                SkeletonBoneTimelines t;
                t.position = readKeys(json::member(b->value, "position"), 2);
                t.rotation = readKeys(json::member(b->value, "rotation"), 1);
                t.scale = readKeys(json::member(b->value, "scale"), 2);
                last = std::max({last, lastTime(t.position), lastTime(t.rotation), lastTime(t.scale)});
                anim.bones.emplace_back(index, std::move(t));
            }
        }
        if (const json::Value* ss = json::member(it->value, "slots"); ss && ss->IsObject()) {
            for (auto s = ss->MemberBegin(); s != ss->MemberEnd(); ++s) {
                int index = data->findSlot(std::string(s->name.GetString(), s->name.GetStringLength()));
                if (index < 0) continue;
                SkeletonSlotTimelines t;
                t.attachment = readKeys(json::member(s->value, "attachment"), 0);
                t.color = readKeys(json::member(s->value, "color"), 4);
                last = std::max({last, lastTime(t.attachment), lastTime(t.color)});
                anim.slots.emplace_back(index, std::move(t));
            }
        }
        if (const json::Value* es = json::member(it->value, "events"); es && es->IsArray()) {
            for (const json::Value& e : es->GetArray()) {
                SkeletonEventKey event{std::max(0.0f, json::getFloat(e, "time", 0)), json::getString(e, "name")};
                if (event.name.empty()) continue;
                last = std::max(last, event.time);
                anim.events.push_back(std::move(event));
            }
            // Events at the same time keep their file order.
            std::stable_sort(anim.events.begin(), anim.events.end(),
                             [](const SkeletonEventKey& a, const SkeletonEventKey& b) { return a.time < b.time; });
        }
        // A duration in the file wins even when it is shorter than the last key. Without one, keys
        // ending at 1.5 give 1.5; a negative number becomes 0.
        anim.duration = std::max(0.0f, json::getFloat(it->value, "duration", last));
        data->animations.emplace(anim.name, std::move(anim));
    }
    return data;
}

namespace {
// Held inside a function so that the map is built on first use, whatever order other static
// objects are initialised in.
std::unordered_map<std::string, std::shared_ptr<const SkeletonData>>& skeletonCache() {
    static std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::load(const std::string& jsonPath, const std::string& atlasPath) {
    // Both paths belong in the key: the same JSON with another atlas gives other regions and
    // another page path.
    std::string key = jsonPath + "|" + atlasPath;
    auto& cache = skeletonCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto& files = FileUtils::getInstance();
    auto jsonText = files.getStringFromFile(jsonPath);
    auto atlasText = files.getStringFromFile(atlasPath);
    if (!jsonText || !atlasText) {
        logWarning("Skeleton: missing \"%s\"", (!jsonText ? jsonPath : atlasPath).c_str());
        return nullptr;
    }
    auto data = parse(*jsonText, *atlasText, atlasPath, jsonPath);
    // Failures are not stored, so a later call reads the files again.
    if (data) cache.emplace(key, data);
    return data;
}

void SkeletonData::clearCache() {
    // Only the cache's references go; a skeleton still held elsewhere stays alive, and the next
    // load builds a new object.
    skeletonCache().clear();
}

// The result points into this object, so the caller must keep the SkeletonData alive while using
// it.
const SkeletonAnimationData* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// parse does not reject repeated slot names, so a timeline for such a name goes to the first slot.
int SkeletonData::findSlot(const std::string& name) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
