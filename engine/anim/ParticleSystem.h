#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

/// The settings of a particle-designer property list (docs/formats.md).
struct ParticleConfig {
    enum class Mode { GRAVITY, RADIUS };
    Mode mode = Mode::GRAVITY;
    int maxParticles = 0;
    float duration = -1;  // seconds; -1 runs until stopped
    float angle = 0, angleVariance = 0;  // degrees counter-clockwise from +x
    float life = 1, lifeVariance = 0;
    float startSize = 0, startSizeVariance = 0, endSize = -1, endSizeVariance = 0;
    float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
    Color4F startColor, startColorVariance{0, 0, 0, 0}, endColor, endColorVariance{0, 0, 0, 0};
    Vec2 positionVariance;
    // gravity mode
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAccel = 0, radialAccelVariance = 0, tangentialAccel = 0, tangentialAccelVariance = 0;
    // radius mode
    float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;
    BlendMode blend = BlendMode::Alpha;
    std::string texturePath;

    /// Reads a property list; nullptr with a log line when it is missing or
    /// malformed.
    static std::shared_ptr<const ParticleConfig> load(const std::string& path);
    /// The same from text; `path` places a relative texture file name.
    static std::shared_ptr<const ParticleConfig> parse(const std::string& text, const std::string& path);
};

/// A particle effect from a particle-designer property list. It emits from
/// creation (its time runs while the node is in a running scene) until its
/// duration ends or stopSystem() is called; resetSystem() starts it afresh.
/// Born particles move in the space of the node's parent, so a moving
/// emitter leaves a trail; the node's own scale and rotation still shape
/// them. With auto-remove on, the node removes itself once its last
/// particle has died.
class ParticleSystem : public Node {
public:
    ENGINE_NODE_TYPE(ParticleSystem)
    static ParticleSystem* create(const std::string& plistPath);
    static ParticleSystem* createWithConfig(std::shared_ptr<const ParticleConfig> config);
    ~ParticleSystem() override;

    /// Clears the particles and starts emitting again.
    void resetSystem();
    /// Stops emitting; living particles finish their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    size_t getParticleCount() const { return particles_.size(); }
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    const ParticleConfig& getConfig() const { return *config_; }
    Texture2D* getTexture() const { return texture_.get(); }

    /// Playback resumes when a node taken out (and cleaned up) comes back.
    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Mat4& transform) override;

    /// Positions of the living particles in the parent's space (tests).
    std::vector<Vec2> getParticlePositions() const;

private:
    struct Particle {
        Vec2 origin;  // where the emitter was at birth, in the parent's space
        Vec2 pos;     // from origin
        Vec2 velocity;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0, spin = 0, deltaSpin = 0;
        float timeLeft = 0;
    };
    ParticleSystem();
    void emit();

    std::shared_ptr<const ParticleConfig> config_;
    RefPtr<Texture2D> texture_;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoRemove_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
};

}  // namespace engine
