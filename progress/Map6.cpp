/*
 * Supplies section 6's plan, built from once init() succeeds.
 */
#include "progress/Map6.h"

namespace {

// The Sprite_0_ family, from Sprite_0_-1 on, stays flat and takes the top z order.
const MapSectionPlan kSpec = {6, "CSBs/Map6.csb", "map2_1", 96, 4,
     {{"Sprite_%d", 1, 99}, {"Sprite_0_%d", -1, 99, true, true}},
     "levelsMainUnlock_123_%d", false,
     {"shui1", "shui2"}, false, "SeaEffect3.fsh", "water_normal3.png",
     "Sounds/map6Bg.mp3"};

}  // namespace

Map6* Map6::create() {
    return engine::createWith(new Map6(), [](Map6& map) {
        if (map.init()) map.initUi();
        return true;
    });
}

bool Map6::init() { return MapSection::init(); }

void Map6::initUi() {
    build(kSpec);
}
