// Particle systems: the property list, then a few seconds of emission.
#include "engine/anim/ParticleSystem.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpEngine();
    auto config = engine::ParticleConfig::parse(fuzz::text(data, size), "fuzz.plist");
    if (!config) return 0;
    if (engine::ParticleSystem* system = engine::ParticleSystem::createWithConfig(config)) {
        system->retain();
        for (int i = 0; i < 30; ++i) system->update(0.1f);
        system->release();
    }
    return 0;
}
