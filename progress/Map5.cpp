/*
 * Supplies section 5's plan, built from once init() succeeds.
 */
#include "progress/Map5.h"

namespace {

// Decorations end at Sprite_34, so Sprite_35, a water node here, is neither tilted nor
// depth-sorted.
const MapSectionPlan kSpec = {5, "CSBs/Map5.csb", "map2_1", 96, 4,
     {{"Sprite_%d", 0, 34}},
     "levelsMainUnlock_123_%d", false,
     {"shui_1", "shui_2", "Sprite_35"}, false, "SeaEffect3.fsh", "water_normal3.png",
     "Sounds/map5Bg.mp3"};

}  // namespace

Map5* Map5::create() {
    return engine::createWith(new Map5(), [](Map5& map) {
        if (map.init()) map.initUi();
        return true;
    });
}

bool Map5::init() { return MapSection::init(); }

void Map5::initUi() {
    build(kSpec);
}
