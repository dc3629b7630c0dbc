// PNG files, as every picture of the game is decoded.
#include "engine/render/PngImage.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PngImage image;
    std::string error;
    engine::decodePng(fuzz::text(data, size), image, error);
    return 0;
}
