/*
 * Plays skeleton animations on numbered tracks and draws the result. Each update moves the tracks'
 * entries on in time, collects the events and completed passes this step crossed, starts queued
 * entries that are due, and builds a pose from the setup values with the tracks laid over it in
 * index order. Only then are the notices sent, so listeners can change tracks without disturbing
 * the walk over them. draw turns the last pose into world maps, bone by bone, and draws a cached
 * sprite for each slot that shows one. Poses, notices and mixes point into the shared skeleton
 * data, which must outlive them.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/anim/BoneMath.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Sprite.h"

namespace engine {

namespace {

// Longest run of passes reported in one frame (a huge dt on a tiny loop).
constexpr int kMaxPassesPerFrame = 64;

// A looped time wraps, so 5 seconds into a 2 second animation samples at 1; without a loop the
// last moment is held. The first test also keeps fmod from a zero divisor, which would give NaN.
float sampleTime(const SkeletonAnimationData& a, bool loop, float time) {
    if (a.duration <= 0) return 0;
    if (!loop) return std::min(time, a.duration);
    return std::fmod(std::max(time, 0.0f), a.duration);
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// Hands out the blocks a skeleton's spare list holds before asking the heap,
// and gives freed blocks back to it: a skeleton that switches animations
// every few seconds makes a track entry each time, and that should not go to
// the heap once the game runs. The list belongs to the skeleton and frees
// what it holds when the skeleton goes.
template <class T>
struct SpareAllocator {
    using value_type = T;
    std::vector<void*>* spare;
    explicit SpareAllocator(std::vector<void*>* list) : spare(list) {}
    template <class U>
    SpareAllocator(const SpareAllocator<U>& o) : spare(o.spare) {}
    T* allocate(size_t n) {
        if (n == 1 && !spare->empty()) {
            // Spare blocks carry no size, so a list may serve one block type only; here that is
            // the shared entry block made by newEntry.
            void* p = spare->back();
            spare->pop_back();
            return static_cast<T*>(p);
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) {
        // The list has room for every block the skeleton ever held at once.
        if (n == 1 && spare->size() < spare->capacity()) {
            spare->push_back(p);
            return;
        }
        ::operator delete(p);
    }
    template <class U>
    bool operator==(const SpareAllocator<U>& o) const { return spare == o.spare; }
    template <class U>
    bool operator!=(const SpareAllocator<U>& o) const { return spare != o.spare; }
};

}  // namespace

SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation::SpareBlocks::~SpareBlocks() {
    for (void* p : blocks) ::operator delete(p);
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonPath, const std::string& atlasPath,
                                                         float scale) {
    auto data = SkeletonData::load(jsonPath, atlasPath);
    if (!data) return nullptr;
    auto* node = new SkeletonAnimation();
    node->data_ = std::move(data);
    node->scale_ = scale;
    node->page_ = TextureCache::getInstance().addImage(node->data_->pagePath);
    if (!node->page_) logWarning("Skeleton: \"%s\" has no page picture \"%s\"", jsonPath.c_str(), node->data_->pagePath.c_str());
    node->setCascadeColorEnabled(true);
    node->setCascadeOpacityEnabled(true);
    // With no tracks yet this gives the setup pose, so draw and the getters have values before the
    // first update. It also sizes the arrays copied into the scratch poses next.
    node->applyPose();
    // The mixing poses get their storage now, not in the first mix, and
    // the entries of a switch with its mix and its queued follower are
    // made once and given back, so the first switch finds them kept.
    for (Pose& p : node->mixScratch_) {
        p.bones = node->bones_;
        p.attachments = node->attachments_;
        p.colors = node->colors_;
    }
    node->poseScratch_ = node->mixScratch_[0];
    // This has to come before the three entries: deallocate keeps a block only within the reserved
    // capacity, and with none reserved they would go back to the heap at the end of the braces.
    node->spareEntries_.blocks.reserve(8);
    node->mixes_.reserve(4);
    {
        std::shared_ptr<Entry> made[3] = {node->newEntry(), node->newEntry(), node->newEntry()};
    }
    node->notices_.reserve(8);
    node->noticesSent_.reserve(8);
    node->autorelease();
    return node;
}

// Makes missing tracks up to the index. Growing can move the vector's storage, so a Track
// reference taken earlier must not be used afterwards.
SkeletonAnimation::Track& SkeletonAnimation::track(int index) {
    if (index < 0) index = 0;
    if (static_cast<size_t>(index) >= tracks_.size()) tracks_.resize(index + 1);
    return tracks_[index];
}

std::shared_ptr<SkeletonAnimation::Entry> SkeletonAnimation::newEntry() {
    return std::allocate_shared<Entry>(SpareAllocator<Entry>(&spareEntries_.blocks));
}

float SkeletonAnimation::mixFor(const SkeletonAnimationData* from, const SkeletonAnimationData* to) const {
    if (!from || !to) return 0;
    for (const Mix& m : mixes_)
        if (m.from == from && m.to == to) return m.duration;
    return 0;
}

void SkeletonAnimation::setMix(const std::string& from, const std::string& to, float duration) {
    // A pair naming an animation the skeleton does not have never mixes.
    const SkeletonAnimationData* a = data_->findAnimation(from);
    const SkeletonAnimationData* b = data_->findAnimation(to);
    if (!a || !b) return;
    duration = std::max(0.0f, duration);
    for (Mix& m : mixes_) {
        if (m.from == a && m.to == b) {
            m.duration = duration;
            return;
        }
    }
    mixes_.push_back({a, b, duration});
}

bool SkeletonAnimation::setAnimation(int index, const std::string& name, bool loop) {
    const SkeletonAnimationData* animation = data_->findAnimation(name);
    if (!animation) {
        logWarning("Skeleton: no animation \"%s\"", name.c_str());
        return false;
    }
    Track& t = track(index);
    auto entry = newEntry();
    entry->animation = animation;
    entry->loop = loop;
    if (t.current && t.current->time >= 0) {
        float mix = mixFor(t.current->animation, animation);
        if (mix > 0) {
            entry->from = t.current;
            // Cuts off an older mix, so a track blends at most two entries and finished ones are
            // not held in a chain. If A was still mixing into B when C is set, the blend to C
            // starts from B alone.
            entry->from->from.reset();
            entry->mixDuration = mix;
        }
    }
    t.current = entry;
    t.queue.clear();
    applyPose();
    return true;
}

bool SkeletonAnimation::addAnimation(int index, const std::string& name, bool loop, float delay) {
    const SkeletonAnimationData* animation = data_->findAnimation(name);
    if (!animation) {
        logWarning("Skeleton: no animation \"%s\"", name.c_str());
        return false;
    }
    Track& t = track(index);
    auto entry = newEntry();
    entry->animation = animation;
    entry->loop = loop;
    const Entry* previous = !t.queue.empty() ? t.queue.back().get() : t.current.get();
    if (!previous) {
        // Nothing plays: the entry starts on its own after the delay.
        entry->time = -std::max(0.0f, delay);
        t.current = entry;
        return true;
    }
    // After a previous entry lasting 2 seconds, a delay of 0.5 gives an offset of 0.5, a delay of
    // 0 gives 2, and -0.3 gives 1.7. The floor of 0 keeps a follower from starting before its
    // predecessor.
    entry->startOffset = delay > 0 ? delay : std::max(0.0f, previous->animation->duration + delay);
    t.queue.push_back(entry);
    return true;
}

void SkeletonAnimation::clearTracks() {
    tracks_.clear();
    applyPose();
}

void SkeletonAnimation::clearTrack(int index) {
    if (index >= 0 && static_cast<size_t>(index) < tracks_.size()) tracks_[index] = Track();
    applyPose();
}

std::string SkeletonAnimation::getCurrentAnimationName(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return "";
    const auto& current = tracks_[index].current;
    return current && current->time >= 0 ? current->animation->name : "";
}

// Reports what lies after from and no later than to, so steps that join end to end report a moment
// once. A time on the border belongs to the earlier step.
void SkeletonAnimation::collect(int index, Entry& entry, float from, float to) {
    if (to < 0) return;
    if (!entry.begun) {
        entry.begun = true;
        from = std::min(from, -1e-6f);  // events at time 0 belong to this advance
    }
    const SkeletonAnimationData& a = *entry.animation;
    const float d = a.duration;
    if (!entry.loop || d <= 0) {
        for (const SkeletonEventKey& e : a.events) {
            if (e.time > from && e.time <= to) notices_.push_back({index, false, &e.name});
        }
        // Testing from against d makes an unlooped animation complete once, as later steps start
        // at or past its end. With a duration of 0 the lowered from of the first step still
        // passes.
        if (from < d && to >= d) notices_.push_back({index, true, &a.name});
        return;
    }
    // With a 2 second loop, a step from 1.5 to 4.2 covers passes 0 to 2. An event at 0.1 is
    // reported for 2.1 and 4.1, and the ends at 2 and 4 count as completed passes.
    int first = from < 0 ? 0 : static_cast<int>(std::floor(from / d));
    int last = static_cast<int>(std::floor(to / d));
    last = std::min(last, first + kMaxPassesPerFrame);
    for (int k = first; k <= last; ++k) {
        for (const SkeletonEventKey& e : a.events) {
            float g = k * d + e.time;
            if (g > from && g <= to) notices_.push_back({index, false, &e.name});
        }
        float end = (k + 1) * d;
        if (end > from && end <= to) notices_.push_back({index, true, &a.name});
    }
}

void SkeletonAnimation::advance(int index, float dt) {
    Track& t = tracks_[index];
    std::shared_ptr<Entry> cur = t.current;
    if (!cur) return;
    float before = cur->time;
    cur->time += dt;
    if (cur->from) {
        // The outgoing animation keeps moving while it fades, but only the current entry goes to
        // collect, so its events are no longer reported.
        cur->from->time += dt;
        cur->mixTime += dt;
        if (cur->mixTime >= cur->mixDuration) cur->from.reset();
    }
    collect(index, *cur, before, cur->time);
    // A loop, since one long step can pass several queued entries. The follower takes over the
    // time beyond its offset: with the current entry at 2.3 and an offset of 2 it begins at 0.3,
    // so no time is lost.
    while (!t.queue.empty() && cur->time >= 0 && cur->time >= t.queue.front()->startOffset) {
        std::shared_ptr<Entry> next = t.queue.front();
        t.queue.pop_front();
        float leftover = cur->time - next->startOffset;
        next->time = leftover;
        float mix = mixFor(cur->animation, next->animation);
        if (mix > 0 && leftover < mix) {
            cur->from.reset();
            next->from = cur;
            next->mixDuration = mix;
            next->mixTime = leftover;
        }
        t.current = next;
        cur = next;
        // The new entry has not begun, so collect lowers the 0 and events at its very start are
        // included.
        collect(index, *cur, 0, leftover);
    }
}

// Overwrites the values the animation has keys for and leaves the rest of the pose alone, which is
// how lower tracks and setup values show through.
void SkeletonAnimation::applyEntry(const Entry& entry, Pose& pose) const {
    const SkeletonAnimationData& a = *entry.animation;
    float t = sampleTime(a, entry.loop, entry.time);
    float v[4];
    for (const auto& [bone, timelines] : a.bones) {
        SkeletonBonePose& p = pose.bones[bone];
        if (sampleKeys(timelines.position, t, 2, v)) p.position = Vec2(v[0], v[1]);
        if (sampleKeys(timelines.rotation, t, 1, v)) p.rotation = v[0];
        if (sampleKeys(timelines.scale, t, 2, v)) p.scale = Vec2(v[0], v[1]);
    }
    for (const auto& [slot, timelines] : a.slots) {
        if (const std::string* name = sampleAttachment(timelines.attachment, t)) pose.attachments[slot] = name;
        if (sampleKeys(timelines.color, t, 4, v)) pose.colors[slot] = Color4B(toByte(v[0]), toByte(v[1]), toByte(v[2]), toByte(v[3]));
    }
}

void SkeletonAnimation::applyPose() {
    // The scratch poses keep their storage from frame to frame: a pose
    // applied every frame allocates nothing.
    Pose& pose = poseScratch_;
    pose.bones.resize(data_->bones.size());
    // Each pose starts from the setup values, so whatever a removed animation had moved goes back
    // by itself. It also overwrites the old values that the swap below left in the scratch.
    for (size_t i = 0; i < pose.bones.size(); ++i) pose.bones[i] = data_->bones[i].setup;
    pose.attachments.resize(data_->slots.size());
    pose.colors.resize(data_->slots.size());
    for (size_t i = 0; i < data_->slots.size(); ++i) {
        pose.attachments[i] = &data_->slots[i].attachment;
        pose.colors[i] = data_->slots[i].color;
    }
    for (const Track& t : tracks_) {
        const Entry* cur = t.current.get();
        if (!cur || cur->time < 0) continue;
        if (!cur->from || cur->mixDuration <= 0) {
            applyEntry(*cur, pose);
            continue;
        }
        // Mixing: the pose with the old animation and the pose with the new
        // one, blended linearly by how far the mix has got.
        float alpha = std::min(1.0f, cur->mixTime / cur->mixDuration);
        Pose& a = mixScratch_[0];
        Pose& b = mixScratch_[1];
        // Both copies start from the pose so far. A bone keyed by just one of the two animations
        // thus blends to or from the value beneath instead of jumping.
        a = pose;
        b = pose;
        applyEntry(*cur->from, a);
        applyEntry(*cur, b);
        for (size_t i = 0; i < pose.bones.size(); ++i) {
            const SkeletonBonePose &pa = a.bones[i], &pb = b.bones[i];
            pose.bones[i].position = Vec2(lerp(pa.position.x, pb.position.x, alpha), lerp(pa.position.y, pb.position.y, alpha));
            pose.bones[i].rotation = lerp(pa.rotation, pb.rotation, alpha);
            pose.bones[i].scale = Vec2(lerp(pa.scale.x, pb.scale.x, alpha), lerp(pa.scale.y, pb.scale.y, alpha));
        }
        for (size_t i = 0; i < pose.colors.size(); ++i) {
            const Color4B &ca = a.colors[i], &cb = b.colors[i];
            pose.colors[i] = Color4B(toByte(lerp(ca.r, cb.r, alpha)), toByte(lerp(ca.g, cb.g, alpha)),
                                     toByte(lerp(ca.b, cb.b, alpha)), toByte(lerp(ca.a, cb.a, alpha)));
            pose.attachments[i] = alpha < 0.5f ? a.attachments[i] : b.attachments[i];
        }
    }
    bones_.swap(pose.bones);
    attachments_.swap(pose.attachments);
    colors_.swap(pose.colors);
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::update(float dt) {
    float step = dt * timeScale_;
    for (size_t i = 0; i < tracks_.size(); ++i) advance(static_cast<int>(i), step);
    applyPose();
    if (notices_.empty()) return;
    // Listeners may set or add animations: they see a settled state.
    // The two lists trade places and keep their storage; a listener that
    // makes the skeleton update again (it never should) gets a list of its own.
    std::vector<Notice> notices;
    // Takes the kept storage, empties it and trades it for the pending notices, so notices_ is
    // empty but has room when the listeners run.
    notices.swap(noticesSent_);
    notices.clear();
    notices.swap(notices_);
    // A listener may drop the last reference to this node while the loop still uses its members.
    RefPtr<SkeletonAnimation> keepAlive(this);
    for (const Notice& n : notices) {
        // Called from a local: a listener may set a new listener, which
        // then stays; otherwise this one goes back. Moving it copies nothing.
        if (n.complete) {
            if (!onComplete_) continue;
            const uint32_t generation = listenerGeneration_;
            CompleteListener callback = std::move(onComplete_);
            onComplete_ = nullptr;
            callback(n.track, *n.name);
            if (generation == listenerGeneration_) onComplete_ = std::move(callback);
        } else if (onEvent_) {
            const uint32_t generation = listenerGeneration_;
            EventListener callback = std::move(onEvent_);
            onEvent_ = nullptr;
            callback(n.track, *n.name);
            if (generation == listenerGeneration_) onEvent_ = std::move(callback);
        }
    }
    notices.clear();
    if (notices.capacity() > noticesSent_.capacity()) noticesSent_.swap(notices);
}

SkeletonBonePose SkeletonAnimation::getBonePose(const std::string& bone) const {
    int i = data_->findBone(bone);
    return i < 0 ? SkeletonBonePose{} : bones_[i];
}

std::string SkeletonAnimation::getSlotAttachment(const std::string& slot) const {
    int i = data_->findSlot(slot);
    // The pointer is never null: applyPose fills each slot from the setup data and replaces it
    // only with a name that was found.
    return i < 0 ? "" : *attachments_[i];
}

Sprite* SkeletonAnimation::spriteFor(const std::string& attachment) {
    auto found = sprites_.find(attachment);
    if (found != sprites_.end()) return found->second.get();
    Sprite* sprite = nullptr;
    auto att = data_->attachments.find(attachment);
    if (att != data_->attachments.end() && page_) {
        auto region = data_->regions.find(att->second.region);
        if (region != data_->regions.end()) {
            const AtlasRegion& r = region->second;
            // The sprite frame's offset is the trimmed centre's offset from
            // the untrimmed centre, y up.
            Vec2 offset(r.offset.x + r.rect.size.width / 2 - r.original.width / 2,
                        r.offset.y + r.rect.size.height / 2 - r.original.height / 2);
            // For a region 60 wide that begins 10 into a picture 100 wide, x is 10 + 30 - 50 =
            // -10: the trimmed centre lies 10 to the left.
            SpriteFrame* frame = SpriteFrame::create(page_.get(), r.rect, r.rotated, offset, r.original);
            sprite = Sprite::createWithSpriteFrame(frame);
        } else {
            logWarning("Skeleton: no atlas region \"%s\"", att->second.region.c_str());
        }
    }
    // A failed lookup is stored as well, so its warning appears once and not in each frame.
    // Entries stay for the life of the node, which the raw pointers in slotPictures_ rely on.
    sprites_.emplace(attachment, sprite);
    return sprite;
}

void SkeletonAnimation::draw(Renderer& renderer, const Mat4& transform) {
    const size_t count = data_->bones.size();
    std::vector<BoneAffine>& world = worldScratch_;
    world.resize(count);
    turns_.resize(count);
    // Bones are chained as flat maps in the skeleton's own space; each
    // picture becomes a 4x4 matrix once.
    const BoneAffine base = BoneAffine::scale(scale_, scale_);
    for (size_t i = 0; i < count; ++i) {
        const SkeletonBonePose& p = bones_[i];
        BoneTurn& turn = turns_[i];
        turn.set(p.rotation);
        BoneAffine local = BoneAffine::local(p.position, turn.cosine, turn.sine, p.scale);
        int parent = data_->bones[i].parent;
        // Reads the parent's finished map, so parents have to come before their children in the
        // data. The scale enters at the roots alone and reaches the others through the chain.
        world[i] = (parent >= 0 ? world[parent] : base) * local;
    }
    const size_t slots = data_->slots.size();
    slotPictures_.resize(slots);
    for (size_t s = 0; s < slots; ++s) {
        const std::string* name = attachments_[s];
        if (name->empty()) continue;
        SlotPicture& picture = slotPictures_[s];
        // Comparing addresses is enough, as names stay put in the skeleton data; equal text at
        // another address just costs one more lookup.
        if (picture.name != name) {
            // Looked up when the slot shows another attachment, not each frame.
            picture.name = name;
            picture.sprite = spriteFor(*name);
            if (picture.sprite) {
                const SkeletonAttachmentData& att = data_->attachments.at(*name);
                const Size& size = picture.sprite->getContentSize();
                float sx = att.size.width > 0 && size.width > 0 ? att.size.width / size.width : 1;
                float sy = att.size.height > 0 && size.height > 0 ? att.size.height / size.height : 1;
                float radians = degreesToRadians(att.rotation);
                // Read from the right: the picture's centre moves to the origin, the picture is
                // then turned and scaled about it, and last it goes to its place on the bone.
                picture.local = BoneAffine::translation(att.position.x, att.position.y) *
                                BoneAffine::local({}, std::cos(radians), std::sin(radians), {att.scale.x * sx, att.scale.y * sy}) *
                                BoneAffine::translation(-size.width / 2, -size.height / 2);
            }
        }
        Sprite* sprite = picture.sprite;
        if (!sprite) continue;
        const Color4B& c = colors_[s];
        const Color3B colour(c.r, c.g, c.b);
        if (sprite->getColor() != colour) sprite->setColor(colour);
        if (sprite->getOpacity() != c.a) sprite->setOpacity(c.a);
        // The sprite is not made a child of this node here, so the node's own colour and opacity
        // are handed on explicitly.
        sprite->updateDisplayedColor(getDisplayedColor());
        sprite->updateDisplayedOpacity(getDisplayedOpacity());
        sprite->draw(renderer, (world[data_->slots[s].bone] * picture.local).appliedTo(transform));
    }
}

}  // namespace engine
