/*
 * Turns a particle property list into a shared, read-only config and runs the emitter that plays
 * it. Loading caches a parsed config by resolved file path, and creation attaches it and its
 * texture to a node. Entering a scene schedules the per-frame update, which spawns particles by an
 * emission budget, moves and fades the living ones, drops the dead and may take the node out of
 * its parent. Drawing reads the same particle list and builds textured quads from it without
 * changing it. The config has to be set before any other method runs, since they dereference it
 * unchecked.
 */
#include "engine/base/NumberCast.h"
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/PropertyList.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// GL blend factor numbers as particle designers write them.
constexpr int kGlOne = 1;
// The most particles one system keeps alive; the designs use a few hundred.
constexpr int kMaxParticlesPerSystem = 10000;

// The result is uniform within base plus or minus variance: 90 with variance 10 lands between 80
// and 100. A zero variance returns base exactly and draws no random number.
float spread(float base, float variance) {
    if (variance == 0) return base;
    return base + variance * static_cast<float>(randomReal(-1.0, 1.0));
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// Only text that isn't a dictionary fails; a missing key takes the fallback written beside it. The
// path is used for log lines and to find the texture, not to read the list.
std::shared_ptr<const ParticleConfig> ParticleConfig::parse(const std::string& text, const std::string& path) {
    std::string error;
    PlistValue d;
    if (!parsePropertyList(text, d, error) || d.type != PlistValue::Type::Dict) {
        logWarning("ParticleSystem: \"%s\" is not a property list (%s)", path.c_str(), error.empty() ? "no dict" : error.c_str());
        return nullptr;
    }
    auto num = [&](const char* key, float fallback) { return static_cast<float>(d.getNumber(key, fallback)); };
    // Builds four keys from one prefix, so "startColor" reads startColorRed, startColorGreen,
    // startColorBlue and startColorAlpha. Each channel falls back on its own, so a file may give
    // only some of them.
    auto color = [&](const char* prefix, float fallback) {
        std::string p = prefix;
        return Color4F(num((p + "Red").c_str(), fallback), num((p + "Green").c_str(), fallback),
                       num((p + "Blue").c_str(), fallback), num((p + "Alpha").c_str(), fallback));
    };
    auto config = std::make_shared<ParticleConfig>();
    ParticleConfig& c = *config;
    // Any emitter type other than 1 is played as gravity mode.
    c.mode = num("emitterType", 0) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    // A count past what any effect needs is a broken file, not a bigger
    // effect: it would size the particle store before the first frame.
    c.maxParticles = toIntClamped<int>(num("maxParticles", 0), 0, kMaxParticlesPerSystem);
    // A negative duration is never compared with the elapsed time in update(), so the system emits
    // until stopSystem().
    c.duration = num("duration", -1);
    c.angle = num("angle", 0);
    c.angleVariance = num("angleVariance", 0);
    // Zero is allowed here: update() then picks another emission rate, and emit() divides by a
    // small floor instead.
    c.life = std::max(0.0f, num("particleLifespan", 1));
    c.lifeVariance = num("particleLifespanVariance", 0);
    c.startSize = num("startParticleSize", 0);
    c.startSizeVariance = num("startParticleSizeVariance", 0);
    // A negative end size makes each particle keep the size it was born with; see emit().
    c.endSize = num("finishParticleSize", -1);
    c.endSizeVariance = num("finishParticleSizeVariance", 0);
    c.startSpin = num("rotationStart", 0);
    c.startSpinVariance = num("rotationStartVariance", 0);
    c.endSpin = num("rotationEnd", 0);
    c.endSpinVariance = num("rotationEndVariance", 0);
    // Colours a file leaves out are opaque white, variances none.
    c.startColor = color("startColor", 1);
    c.startColorVariance = color("startColorVariance", 0);
    c.endColor = color("finishColor", 1);
    c.endColorVariance = color("finishColorVariance", 0);
    c.positionVariance = Vec2(num("sourcePositionVariancex", 0), num("sourcePositionVariancey", 0));
    c.gravity = Vec2(num("gravityx", 0), num("gravityy", 0));
    c.speed = num("speed", 0);
    c.speedVariance = num("speedVariance", 0);
    c.radialAccel = num("radialAcceleration", 0);
    c.radialAccelVariance = num("radialAccelVariance", 0);
    c.tangentialAccel = num("tangentialAcceleration", 0);
    c.tangentialAccelVariance = num("tangentialAccelVariance", 0);
    c.maxRadius = num("maxRadius", 0);
    c.maxRadiusVariance = num("maxRadiusVariance", 0);
    c.minRadius = num("minRadius", 0);
    c.minRadiusVariance = num("minRadiusVariance", 0);
    c.rotatePerSecond = num("rotatePerSecond", 0);
    c.rotatePerSecondVariance = num("rotatePerSecondVariance", 0);
    // The destination factor alone decides the blend: 1 adds light, and everything else, including
    // a missing key, is ordinary alpha.
    c.blend = toIntOr<int>(num("blendFuncDestination", 771), 771) == kGlOne ? BlendMode::Additive : BlendMode::Alpha;
    if (std::string name = d.getString("textureFileName"); !name.empty()) {
        // The texture is looked for next to the list first: "fx/fire.plist" naming "spark.png"
        // tries "fx/spark.png". If that doesn't exist, the bare name is kept.
        size_t slash = path.find_last_of('/');
        std::string beside = slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
        c.texturePath = FileUtils::getInstance().isFileExist(beside) ? beside : name;
    }
    return config;
}

std::shared_ptr<const ParticleConfig> ParticleConfig::load(const std::string& path) {
    // Effects are made many times a level from a handful of files; a config
    // never changes once read, so each file is parsed once, keyed by the file
    // it was found in (another content root gives another file).
    static std::unordered_map<std::string, std::shared_ptr<const ParticleConfig>> cache;
    FileUtils& files = FileUtils::getInstance();
    std::string full = files.fullPathForFilename(path);
    // An empty resolved path is neither looked up nor stored, since unrelated missing files would
    // share that key. Failures aren't cached either, so a later call tries again and logs again.
    if (auto it = cache.find(full); !full.empty() && it != cache.end()) return it->second;
    auto text = files.getStringFromFile(path);
    if (!text) {
        logWarning("ParticleSystem: no file \"%s\"", path.c_str());
        return nullptr;
    }
    auto config = parse(*text, path);
    if (config && !full.empty()) cache.emplace(full, config);
    return config;
}

ParticleSystem::ParticleSystem() { setDrawnAsEffect(true); }

ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& plistPath) {
    return createWithConfig(ParticleConfig::load(plistPath));
}

// A null config gives nullptr, which is how create() passes on a failed load.
ParticleSystem* ParticleSystem::createWithConfig(std::shared_ptr<const ParticleConfig> config) {
    if (!config) return nullptr;
    auto* system = new ParticleSystem();
    system->config_ = std::move(config);
    if (!system->config_->texturePath.empty()) {
        system->texture_ = TextureCache::getInstance().addImage(system->config_->texturePath);
    }
    system->setAnchorPoint(Vec2(0.5f, 0.5f));
    // emit() is only called below maxParticles, so reserving that many here means the list doesn't
    // reallocate while playing.
    system->particles_.reserve(system->config_->maxParticles);
    system->autorelease();
    return system;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Clearing active_ is what ends emission. Living particles stay in the list, and update() keeps
// moving them until they expire.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_->duration;
    emitCounter_ = 0;
}

// Draws every random value once, at birth, and stores changes as per-second rates, so update()
// needs no random numbers and only adds rate times dt.
void ParticleSystem::emit() {
    const ParticleConfig& c = *config_;
    Particle p;
    p.timeLeft = std::max(0.0f, spread(c.life, c.lifeVariance));
    // The floor keeps the divisions below finite when the drawn life is 0. timeLeft itself stays
    // 0, so such a particle is removed in the same update that made it.
    float life = std::max(p.timeLeft, 1e-4f);
    p.origin = getPosition();
    p.pos = Vec2(spread(0, c.positionVariance.x), spread(0, c.positionVariance.y));
    // Both ends are clamped before the rate is taken, so the fade runs between displayable values.
    // From 1 to 0 over a life of 2 seconds the rate is -0.5 per second.
    auto channel = [](float start, float startVar, float end, float endVar, float& value, float& delta, float life) {
        float s = clamp01(spread(start, startVar));
        float e = clamp01(spread(end, endVar));
        value = s;
        delta = (e - s) / life;
    };
    channel(c.startColor.r, c.startColorVariance.r, c.endColor.r, c.endColorVariance.r, p.color.r, p.deltaColor.r, life);
    channel(c.startColor.g, c.startColorVariance.g, c.endColor.g, c.endColorVariance.g, p.color.g, p.deltaColor.g, life);
    channel(c.startColor.b, c.startColorVariance.b, c.endColor.b, c.endColorVariance.b, p.color.b, p.deltaColor.b, life);
    channel(c.startColor.a, c.startColorVariance.a, c.endColor.a, c.endColorVariance.a, p.color.a, p.deltaColor.a, life);
    p.size = std::max(0.0f, spread(c.startSize, c.startSizeVariance));
    float endSize = c.endSize < 0 ? p.size : std::max(0.0f, spread(c.endSize, c.endSizeVariance));
    p.deltaSize = (endSize - p.size) / life;
    p.spin = spread(c.startSpin, c.startSpinVariance);
    p.deltaSpin = (spread(c.endSpin, c.endSpinVariance) - p.spin) / life;
    // Gravity mode uses this angle as the launch direction, radius mode as the starting place on
    // the circle.
    float angle = degreesToRadians(spread(c.angle, c.angleVariance));
    if (c.mode == ParticleConfig::Mode::GRAVITY) {
        float speed = spread(c.speed, c.speedVariance);
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = spread(c.radialAccel, c.radialAccelVariance);
        p.tangentialAccel = spread(c.tangentialAccel, c.tangentialAccelVariance);
    } else {
        // The orbit starts at the maximum radius and reaches the minimum at the end of life, so
        // particles spiral inwards when the maximum is the larger.
        float startRadius = spread(c.maxRadius, c.maxRadiusVariance);
        float endRadius = spread(c.minRadius, c.minRadiusVariance);
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        // Holds radians per second despite its name, because update() adds it to p.angle, which is
        // in radians.
        p.degreesPerSecond = degreesToRadians(spread(c.rotatePerSecond, c.rotatePerSecondVariance));
        // Replaces the position drawn from positionVariance, which therefore has no effect in
        // radius mode.
        p.pos = Vec2(std::cos(angle), std::sin(angle)) * startRadius;
    }
    particles_.push_back(p);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Emission comes first, so particles born in this call are also aged and moved by the full dt.
void ParticleSystem::update(float dt) {
    const ParticleConfig& c = *config_;
    if (active_ && c.maxParticles > 0) {
        // The rate keeps about maxParticles alive: 100 particles with a life of 2 seconds give 50
        // per second, an interval of 0.02. A dt of 0.05 on an empty budget then emits three and
        // leaves -0.01, which delays the next birth.
        float rate = c.life > 0 ? c.maxParticles / c.life : static_cast<float>(c.maxParticles);
        float interval = 1.0f / rate;
        // While the system is full no time is saved up, so a freed place isn't followed by a burst
        // of overdue births.
        if (particles_.size() < static_cast<size_t>(c.maxParticles)) emitCounter_ += dt;
        while (particles_.size() < static_cast<size_t>(c.maxParticles) && emitCounter_ > 0) {
            emit();
            emitCounter_ -= interval;
        }
        emitCounter_ = std::max(emitCounter_, -interval);
        elapsed_ += dt;
        // The check follows emission, so a duration of 0 still emits during one update.
        if (c.duration >= 0 && elapsed_ >= c.duration) stopSystem();
    }

    for (Particle& p : particles_) {
        p.timeLeft -= dt;
        if (p.timeLeft <= 0) continue;
        if (c.mode == ParticleConfig::Mode::GRAVITY) {
            // Radial points from the birth point to the particle, and tangential is that turned 90
            // degrees counter-clockwise: (1, 0) gives (0, 1). A positive radial acceleration
            // pushes outwards.
            Vec2 radial = p.pos.normalized();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = c.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
            // Velocity changes before position, so this frame's acceleration already counts in
            // this frame's movement.
            p.velocity += accel * dt;
            p.pos += p.velocity * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
        }
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.spin += p.deltaSpin * dt;
    }
    // Survivors keep their order, so older particles are still drawn before newer ones.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.timeLeft <= 0; }),
                     particles_.end());

    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        // The parent may hold the last reference, so this one keeps the object alive until
        // removeFromParent() has returned. Nothing after this block may touch members.
        RefPtr<ParticleSystem> keepAlive(this);
        removeFromParent();
    }
}

std::vector<Vec2> ParticleSystem::getParticlePositions() const {
    std::vector<Vec2> out;
    out.reserve(particles_.size());
    for (const Particle& p : particles_) out.push_back(p.origin + p.pos);
    return out;
}

// Corners are transformed here and gathered into shared lists, so the whole system usually goes
// out as one draw call.
void ParticleSystem::draw(Renderer& renderer, const Mat4& transform) {
    if (particles_.empty()) return;
    const Color3B tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    const Vec2 here = getPosition();
    // One pair of lists for every system's draws, kept for the process: a
    // burst's sparks are drawn every frame, and the renderer copies what it
    // is handed, so a draw allocates only when it holds more than any
    // before it.
    static std::vector<Vertex>& vertices = *new std::vector<Vertex>();
    static std::vector<uint16_t>& indices = *new std::vector<uint16_t>();
    vertices.clear();
    indices.clear();
    vertices.reserve(particles_.size() * 4);
    indices.reserve(particles_.size() * 6);
    auto flush = [&] {
        if (indices.empty()) return;
        renderer.drawTriangles(texture_.get(), nullptr, config_->blend, vertices.data(), vertices.size(),
                               indices.data(), indices.size());
        vertices.clear();
        indices.clear();
    };
    for (const Particle& p : particles_) {
        // A free particle sits where it was born; drawn through the node's
        // transform relative to where the emitter is now.
        Vec2 q = p.origin + p.pos - here;
        float half = p.size / 2;
        // The minus sign makes positive spin turn clockwise. Both cs and sn already include the
        // half size, so the corners below need only sums.
        float r = -degreesToRadians(p.spin);
        float cs = std::cos(r) * half, sn = std::sin(r) * half;
        const Vec2 corners[4] = {
            {q.x - cs + sn, q.y - sn - cs},  // bottom left
            {q.x + cs + sn, q.y + sn - cs},  // bottom right
            {q.x - cs - sn, q.y - sn + cs},  // top left
            {q.x + cs - sn, q.y + sn + cs},  // top right
        };
        // Follows the corner order above; v is 1 at the bottom because the picture's first row is
        // its top.
        static const float kUv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        // Adding 0.5 rounds to the nearest step instead of cutting off: alpha 0.5 at full opacity
        // is 127.5 and becomes 128.
        uint8_t a = static_cast<uint8_t>(clamp01(p.color.a * opacity) * 255 + 0.5f);
        Color3B color(static_cast<uint8_t>(clamp01(p.color.r) * tint.r + 0.5f),
                      static_cast<uint8_t>(clamp01(p.color.g) * tint.g + 0.5f),
                      static_cast<uint8_t>(clamp01(p.color.b) * tint.b + 0.5f));
        // Indices are 16 bits wide, so a batch is sent before it would pass 65535 vertices. A
        // parsed config, at most 10000 particles or 40000 vertices, fits in one batch; one handed
        // to createWithConfig() may be larger.
        if (vertices.size() + 4 > 65535) flush();
        // Taken after the possible flush, because indices count from the start of the current
        // batch.
        uint16_t first = static_cast<uint16_t>(vertices.size());
        for (int i = 0; i < 4; ++i) {
            Vec3 w = transform.transformPoint(Vec3(corners[i].x, corners[i].y, 0));
            Vertex v;
            v.x = w.x; v.y = w.y; v.z = w.z;
            setVertexColor(v, color, a);
            v.u = kUv[i][0];
            v.v = kUv[i][1];
            vertices.push_back(v);
        }
        // Two triangles sharing the edge between bottom right and top left.
        const uint16_t quad[6] = {0, 1, 2, 2, 1, 3};
        for (uint16_t i : quad) indices.push_back(static_cast<uint16_t>(first + i));
    }
    flush();
}

}  // namespace engine
