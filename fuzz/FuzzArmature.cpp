// Armature files (.ExportJson), and a pose at a few frames of every movement.
#include "engine/anim/ArmatureData.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpEngine();
    auto armature = engine::ArmatureData::parse(fuzz::text(data, size), "fuzz");
    if (!armature) return 0;
    for (const auto& movement : armature->movements)
        for (size_t bone = 0; bone < armature->bones.size(); ++bone)
            for (float frame : {-1.f, 0.f, 0.5f, 3.f, 1e9f}) armature->poseAt(movement, bone, frame);
    return 0;
}
