// Particle systems (particle-designer property lists) and the two water
// shaders of the map.
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/Json.h"
#include "tools/contentgen/Sheets.h"

#include <string>
#include <utility>
#include <vector>

namespace contentgen {

namespace {

// Settings of one particle system. The defaults describe a short burst: 0.1 seconds of emission,
// in every direction (90 plus or minus 180 degrees), white, shrinking from 24 to 4 and fading out
// because the end alpha a2 is 0. An entry in particleJobs sets just the values that differ.
struct Emitter {
    std::string path, texture;
    int maxParticles = 30;
    double duration = 0.1;
    double angle = 90, angleVar = 180, speed = 200, speedVar = 60, gravityY = 0;
    double life = 0.6, lifeVar = 0.2, startSize = 24, startSizeVar = 8, endSize = 4;
    double r = 1, g = 1, b = 1, a = 1, r2 = 1, g2 = 1, b2 = 1, a2 = 0;
    double colourVar = 0, spreadX = 4, spreadY = 4;
    bool additive = true;
};

// Turns an emitter into property list text: header, one real number per key, the texture name as a
// string, footer. Strings go in unescaped, so a texture name must not hold XML markup characters.
// It also reports the texture to out as required by this path, so the caller need not do so.
std::string plist(const Emitter& e, Output& out)
{
    // Values without a field in Emitter are fixed here, such as the random rotation of up to 180
    // degrees either way and the source at the origin. One colourVar serves red, green and blue
    // alike, while alpha has no variance. The additive flag changes the destination blend factor
    // alone; the source factor is the same for both cases.
    std::vector<std::pair<std::string, double>> keys = {
        {"maxParticles", e.maxParticles}, {"duration", e.duration}, {"emitterType", 0},
        {"angle", e.angle}, {"angleVariance", e.angleVar}, {"speed", e.speed}, {"speedVariance", e.speedVar},
        {"gravityx", 0}, {"gravityy", e.gravityY}, {"radialAcceleration", 0}, {"radialAccelVariance", 0},
        {"tangentialAcceleration", 0}, {"tangentialAccelVariance", 0},
        {"particleLifespan", e.life}, {"particleLifespanVariance", e.lifeVar},
        {"startParticleSize", e.startSize}, {"startParticleSizeVariance", e.startSizeVar},
        {"finishParticleSize", e.endSize}, {"finishParticleSizeVariance", 0},
        {"rotationStart", 0}, {"rotationStartVariance", 180}, {"rotationEnd", 0}, {"rotationEndVariance", 180},
        {"startColorRed", e.r}, {"startColorGreen", e.g}, {"startColorBlue", e.b}, {"startColorAlpha", e.a},
        {"startColorVarianceRed", e.colourVar}, {"startColorVarianceGreen", e.colourVar},
        {"startColorVarianceBlue", e.colourVar}, {"startColorVarianceAlpha", 0},
        {"finishColorRed", e.r2}, {"finishColorGreen", e.g2}, {"finishColorBlue", e.b2}, {"finishColorAlpha", e.a2},
        {"finishColorVarianceRed", 0}, {"finishColorVarianceGreen", 0}, {"finishColorVarianceBlue", 0},
        {"finishColorVarianceAlpha", 0},
        {"sourcePositionx", 0}, {"sourcePositiony", 0},
        {"sourcePositionVariancex", e.spreadX}, {"sourcePositionVariancey", e.spreadY},
        {"blendFuncSource", 770}, {"blendFuncDestination", e.additive ? 1 : 771},
    };
    std::string s = plistHeader();
    for (const auto& [k, v] : keys)
        s += "  <key>" + k + "</key><real>" + formatNumber(v) + "</real>\n";
    s += "  <key>textureFileName</key><string>" + e.texture + "</string>\n";
    s += plistFooter();
    out.require(e.texture, e.path);
    return s;
}

} // namespace

// Queues a single job that writes all the particle lists. Each entry starts by assigning a fresh
// Emitter to e, which puts every field back to its default; without that, the gravity or colours
// of one effect would leak into the next. The finished value is copied into the list, so e can be
// reused.
void particleJobs(std::vector<Job>& jobs)
{
    jobs.push_back([](Output& out) {
        std::vector<Emitter> list;
        Emitter e;
        // Missile and rocket flame: a steady jet; the game flips it downwards.
        e = Emitter{"Plists/huoyan.plist", "Plists/particle_flame.png"};
        // A duration of -1 means emission without an end, which a jet needs. The angle stays
        // within 78 to 102 degrees, a narrow cone pointing up, and the colour goes from yellow to
        // red.
        e.maxParticles = 40; e.duration = -1; e.angle = 90; e.angleVar = 12; e.speed = 120; e.life = 0.35;
        e.startSize = 26; e.endSize = 6; e.r = 1; e.g = 0.85; e.b = 0.3; e.r2 = 1; e.g2 = 0.3; e.b2 = 0; e.spreadX = 3;
        list.push_back(e);
        // Sparkles of a plain burst.
        e = Emitter{"Plists/jichuxiaolizi.plist", "Plists/particle_star.png"};
        e.maxParticles = 14; e.speed = 160; e.life = 0.45; e.startSize = 18; e.endSize = 2; e.gravityY = -200;
        list.push_back(e);
        // Firework bursts of the bomb.
        e = Emitter{"Plists/yanhuashankai1.plist", "Plists/particle_star.png"};
        // Speeds spread from 200 to 440, so the burst has depth instead of forming a ring, and the
        // negative gravity bends the sparks down.
        e.maxParticles = 40; e.speed = 320; e.speedVar = 120; e.life = 0.7; e.startSize = 26; e.gravityY = -300;
        e.g = 0.9; e.b = 0.4; e.r2 = 1; e.g2 = 0.4; e.b2 = 0.1; e.colourVar = 0.2;
        list.push_back(e);
        e = Emitter{"Plists/yanhuashankai2.plist", "Plists/particle_dot.png"};
        e.maxParticles = 30; e.speed = 220; e.life = 0.6; e.startSize = 20; e.gravityY = -250; e.colourVar = 0.5;
        list.push_back(e);
        // The super bomb.
        e = Emitter{"Plists/baozhateixiaolizi01.plist", "Plists/particle_smoke.png"};
        // Large puffs shrink from 60 to 20 and go from orange to a dull grey-red while they fade.
        e.maxParticles = 40; e.speed = 260; e.life = 0.9; e.startSize = 60; e.endSize = 20; e.g = 0.6; e.b = 0.2;
        e.r2 = 0.4; e.g2 = 0.3; e.b2 = 0.3;
        list.push_back(e);
        e = Emitter{"Plists/baozhateixiaolizi02.plist", "Plists/particle_star.png"};
        e.maxParticles = 50; e.speed = 420; e.speedVar = 150; e.life = 0.8; e.startSize = 28; e.gravityY = -300;
        list.push_back(e);
        // A freed bird's stars and white trail.
        e = Emitter{"Animations/birdFly/xingxing.plist", "Animations/birdFly/particle_star.png"};
        // The end colour is left at white, so the yellow stars pale as they fade.
        e.maxParticles = 20; e.speed = 140; e.life = 0.7; e.startSize = 22; e.g = 0.95; e.b = 0.5;
        list.push_back(e);
        e = Emitter{"Animations/birdFly/xiaoniaofeibaidian.plist", "Animations/birdFly/particle_dot.png"};
        // Emission lasts 0.6 seconds instead of the default 0.1, which draws the puff out into a
        // trail within 40 degrees of straight up.
        e.maxParticles = 30; e.duration = 0.6; e.angleVar = 40; e.speed = 60; e.life = 0.8; e.startSize = 14;
        list.push_back(e);
        // The spirit's trail while it flies.
        e = Emitter{"Plists/tuiweilizi.plist", "Plists/particle_star.png"};
        e.maxParticles = 30; e.duration = -1; e.speed = 30; e.life = 0.6; e.startSize = 16; e.b = 0.6;
        list.push_back(e);
        // Droplets of a transparent bubble.
        e = Emitter{"Plists/paopaozha.plist", "Plists/particle_dot.png"};
        // A drop thrown straight up at 180 loses 400 a second, so it peaks after 0.45 seconds and
        // is just starting to fall when an average life of 0.5 ends.
        e.maxParticles = 18; e.speed = 180; e.life = 0.5; e.startSize = 14; e.gravityY = -400; e.r = 0.7; e.g = 0.9;
        list.push_back(e);
        // The spirit house bursting open.
        e = Emitter{"Plists/liwupengchu.plist", "Plists/particle_star.png"};
        // The fan spans 50 to 130 degrees, so everything leaves upwards; at speed 260 against
        // gravity 500 it turns after about half a second and then rains down.
        e.maxParticles = 30; e.angleVar = 40; e.speed = 260; e.life = 0.8; e.gravityY = -500; e.colourVar = 0.4;
        list.push_back(e);
        // The firework rocket's trail.
        e = Emitter{"Plists/huojian.plist", "Plists/particle_flame.png"};
        // Angle 270 points the trail down, the opposite of the flame above, and -1 keeps it
        // running.
        e.maxParticles = 40; e.duration = -1; e.angle = 270; e.angleVar = 15; e.speed = 40; e.life = 0.4;
        e.startSize = 18; e.g = 0.8; e.b = 0.3;
        list.push_back(e);
        for (const auto& em : list)
            out.add(em.path, plist(em, out));
    });
}

// What both water shaders declare. The clock runs for as long as the game
// does; mediump would lose the flow's smoothness after a few minutes of play.
const char* const kWaterShaderHead =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "precision highp float;\n"
    "#else\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying vec2 v_texCoord;\n"
    "varying vec4 v_fragmentColor;\n"
    "uniform sampler2D u_texture;\n"
    "uniform sampler2D u_normalMap;\n"
    "uniform vec4 u_time;\n"
    "\n";

// Queues one job that writes both fragment shaders. In the first, the normal map is read at a
// moving offset and shifts the picture lookup by at most 0.0125 of its size; the glint starts once
// n.r + n.g passes 0.32 and adds at most 0.25. The map is sampled at coordinates that grow with
// time, so it needs a repeating wrap mode to keep flowing.
void shaderJobs(std::vector<Job>& jobs)
{
    jobs.push_back([](Output& out) {
        // Water on the map: the normal map bound to u_normalMap ripples the
        // picture and adds a moving glint.
        const char* sea3 =
            "void main() {\n"
            "    vec2 flow = vec2(u_time.x * 0.6, u_time.x * 0.35);\n"
            "    vec2 n = texture2D(u_normalMap, v_texCoord * 2.0 + flow).rg - 0.5;\n"
            "    vec4 colour = texture2D(u_texture, v_texCoord + n * 0.025);\n"
            "    float glint = smoothstep(0.32, 0.5, n.r + n.g) * 0.25;\n"
            "    gl_FragColor = vec4(colour.rgb + glint * colour.a, colour.a) * v_fragmentColor;\n"
            "}\n";
        // Two samples of the same map drift along different axes, so their sum does not look like
        // one sliding pattern. Light peaks at 0.18 where a.r + b.g is near zero and is gone once
        // the sum reaches 0.25 either way; at 0.05 it is 0.8 to the sixth power times 0.18, about
        // 0.05. Multiplying by colour.a keeps transparent pixels free of light.
        const char* sea4 =
            "void main() {\n"
            "    // Under the sea: a slow sway of the whole picture and caustic light.\n"
            "    vec2 a = texture2D(u_normalMap, v_texCoord * 3.0 + vec2(u_time.x * 0.4, 0.0)).rg - 0.5;\n"
            "    vec2 b = texture2D(u_normalMap, v_texCoord * 2.0 - vec2(0.0, u_time.x * 0.3)).rg - 0.5;\n"
            "    vec4 colour = texture2D(u_texture, v_texCoord + (a + b) * 0.012);\n"
            "    float caustic = pow(max(0.0, 1.0 - abs(a.r + b.g) * 4.0), 6.0) * 0.18;\n"
            "    gl_FragColor = vec4(colour.rgb + caustic * colour.a, colour.a) * v_fragmentColor;\n"
            "}\n";
        // The shared head must come first: the float precision and the uniforms have to be
        // declared before main uses them.
        out.add("SeaEffect3.fsh", std::string(kWaterShaderHead) + sea3);
        out.add("SeaEffect4.fsh", std::string(kWaterShaderHead) + sea4);
    });
}

} // namespace contentgen
