#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ArmatureAnimation.h"
#include "engine/anim/ArmatureData.h"
#include "engine/anim/BoneMath.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

/// A bone-animated picture made from a registered armature file
/// (ArmatureCache). Its bones draw sprite frames of the armature's sheet;
/// the node's colour tints them all, its opacity fades them, its scale and
/// visibility apply as to any node. Playback runs on the node's per-frame
/// update, so it stops when the node leaves the scene.
class Armature : public Node {
public:
    ENGINE_NODE_TYPE(Armature)
    /// nullptr with a log line when no armature of that name is registered.
    static Armature* create(const std::string& name);
    ~Armature() override;

    ArmatureAnimation& getAnimation() { return animation_; }
    const ArmatureData& getArmatureData() const { return *data_; }
    const std::string& getArmatureName() const { return data_->name; }

    /// The bone's pose now (its setup pose when no movement plays); the
    /// setup pose of nothing for an unknown bone.
    BonePose getBonePose(const std::string& bone) const;
    /// The display index the bone shows now (-1: nothing).
    int getBoneDisplay(const std::string& bone) const { return getBonePose(bone).display; }

    bool init() override;
    /// Playback resumes when a node taken out (and cleaned up) comes back.
    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Mat4& transform) override;

private:
    Armature();
    int boneIndex(const std::string& name) const;
    BonePose poseOf(size_t bone) const;

    std::shared_ptr<const ArmatureData> data_;
    ArmatureAnimation animation_;
    std::vector<RefPtr<Sprite>> sprites_;  // per bone; drawn by us, not children
    std::vector<int> shownDisplay_;        // per bone: display the sprite holds
    // Per bone, reused by every draw so that drawing allocates nothing.
    std::vector<BoneAffine> worldScratch_;
    std::vector<BoneTurn> turns_;  // per bone
    std::vector<BonePose> poseScratch_;
};

}  // namespace engine
