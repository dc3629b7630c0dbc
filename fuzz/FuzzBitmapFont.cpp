// Bitmap fonts (.fnt text).
#include "engine/render/Texture2D.h"
#include "engine/ui/LabelFont.h"
#include "fuzz/FuzzSupport.h"

// Runs the font parser on the input and ignores both font and error: failing to parse is a normal
// outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpEngine();
    engine::BMFontData font;
    std::string error;
    engine::BMFontData::parse(fuzz::text(data, size), "", font, error);
    return 0;
}
