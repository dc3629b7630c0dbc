// Sprite-sheet property lists, read through the sprite-frame cache.
#include "engine/render/PropertyList.h"
#include "engine/render/SpriteFrameCache.h"
#include "fuzz/FuzzSupport.h"

// Parses the input directly as a property list, then saves it to the scratch folder and loads it
// by name, so the cache's own reading of the frames runs too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpEngine();
    std::string text = fuzz::text(data, size);
    engine::PlistValue value;
    std::string error;
    engine::parsePropertyList(text, value, error);
    fuzz::writeScratch("sheet.plist", text);
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheet.plist");
    return 0;
}
