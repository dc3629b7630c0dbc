/*
 * Builds a node from registered armature data and draws its bones as sprites. Each frame update
 * advances the animation, and draw then samples every bone's pose at the current frame, chains the
 * poses into world maps and paints the pictures in draw order. The sprites are made on demand and
 * kept per bone, and the pose and matrix buffers are reused between draws.
 */
#include "engine/base/NumberCast.h"
#include "engine/anim/Armature.h"

#include "engine/anim/BoneMath.h"

#include <algorithm>

#include "engine/anim/ArmatureCache.h"
#include "engine/base/Log.h"
#include "engine/ui/Sprite.h"

namespace engine {

Armature::Armature() : animation_(*this) { setDrawnAsEffect(true); }

Armature::~Armature() = default;

Armature* Armature::create(const std::string& name) {
    auto data = ArmatureCache::getInstance().getArmatureData(name);
    if (!data) {
        logWarning("Armature: \"%s\" is not registered", name.c_str());
        return nullptr;
    }
    auto* armature = new Armature();
    // Must come before init(), which reads the size, anchor and bone count from data_.
    armature->data_ = std::move(data);
    armature->animation_.data_ = armature->data_;
    if (!armature->init()) {
        delete armature;
        return nullptr;
    }
    armature->autorelease();
    return armature;
}

bool Armature::init() {
    if (!Node::init()) return false;
    setContentSize(data_->size);
    setAnchorPoint(data_->anchor);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    sprites_.resize(data_->bones.size());
    shownDisplay_.assign(data_->bones.size(), -1);
    return true;
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::update(float dt) {
    animation_.update(dt);
}

int Armature::boneIndex(const std::string& name) const {
    // If two bones share a name, the first one is found.
    for (size_t i = 0; i < data_->bones.size(); ++i) {
        if (data_->bones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

BonePose Armature::poseOf(size_t bone) const {
    const ArmatureMovementData* movement = animation_.current();
    // The same slack as playback, so a key is shown on the frame its event fires.
    return movement ? data_->poseAt(*movement, bone, animation_.frame_ + 1e-3f) : data_->bones[bone].setup;
}

BonePose Armature::getBonePose(const std::string& bone) const {
    int i = boneIndex(bone);
    if (i < 0) {
        BonePose none;
        // -1 makes getBoneDisplay report that an unknown bone shows nothing.
        none.display = -1;
        return none;
    }
    return poseOf(static_cast<size_t>(i));
}

void Armature::draw(Renderer& renderer, const Mat4& transform) {
    const size_t count = data_->bones.size();
    std::vector<BoneAffine>& world = worldScratch_;
    std::vector<BonePose>& poses = poseScratch_;
    world.resize(count);
    poses.resize(count);
    turns_.resize(count);
    // Bone space has its origin at the anchor point. Bones are chained as
    // flat maps; each picture becomes a 4x4 matrix once.
    Vec2 anchor = getAnchorPointInPoints();
    const BoneAffine base = BoneAffine::translation(anchor.x, anchor.y);
    // Parents must come before their children in bones, because world[parent] is read in the same
    // pass; otherwise a child would use a stale map.
    for (size_t i = 0; i < count; ++i) {
        poses[i] = poseOf(i);
        const BonePose& p = poses[i];
        BoneTurn& turn = turns_[i];
        turn.set(p.rotation);
        BoneAffine local = BoneAffine::local(p.position, turn.cosine, turn.sine, p.scale);
        int parent = data_->bones[i].parent;
        world[i] = (parent >= 0 ? world[parent] : base) * local;
    }
    // Painting has its own order, so a child bone can lie behind its parent without affecting the
    // chain above.
    for (int i : data_->drawOrder) {
        const ArmatureBoneData& bone = data_->bones[i];
        const BonePose& p = poses[i];
        if (p.display < 0 || p.display >= static_cast<int>(bone.displays.size())) continue;
        RefPtr<Sprite>& sprite = sprites_[i];
        // The sprite is replaced only when the bone switches display; otherwise the one from the
        // last draw is used again.
        if (!sprite || shownDisplay_[i] != p.display) {
            Sprite* made = Sprite::createWithSpriteFrameName(bone.displays[p.display]);
            shownDisplay_[i] = p.display;
            sprite = made;  // nullptr when the frame is missing: the bone shows nothing
        }
        if (!sprite) continue;
        if (sprite->getColor() != p.color) sprite->setColor(p.color);
        // Adding 0.5 rounds to nearest once the fraction is dropped: 127.6 becomes 128.1, then
        // 128.
        const uint8_t opacity = toIntClamped<uint8_t>(p.opacity + 0.5, 0, 255);
        if (sprite->getOpacity() != opacity) sprite->setOpacity(opacity);
        // The sprites are not children, so the node's cascade does not reach them and its colour
        // and opacity are handed over here.
        sprite->updateDisplayedColor(getDisplayedColor());
        sprite->updateDisplayedOpacity(getDisplayedOpacity());
        const Size& size = sprite->getContentSize();
        // The shift applies first, in the bone's own space, so the picture turns and scales about
        // its centre: a 40 by 20 sprite begins at (-20, -10).
        sprite->draw(renderer, (world[i] * BoneAffine::translation(-size.width / 2, -size.height / 2)).appliedTo(transform));
    }
}

}  // namespace engine
