// Skeleton JSON and its atlas; the input is split at the first NUL byte.
#include "engine/anim/SkeletonData.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpEngine();
    std::string all = fuzz::text(data, size);
    size_t cut = all.find('\0');
    std::string json = all.substr(0, cut);
    std::string atlas = cut == std::string::npos ? "" : all.substr(cut + 1);
    engine::SkeletonData::parse(json, atlas, "fuzz.atlas", "fuzz");
    return 0;
}
