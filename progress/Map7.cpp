/*
 * Supplies section 7's plan, built from once init() succeeds.
 */
#include "progress/Map7.h"

namespace {

// The empty water list makes setUpWater() return before the empty shader and normal map names are
// used.
const MapSectionPlan kSpec = {7, "CSBs/Map7.csb", "map2_1", 96, 4,
     {{"Sprite_%d", 1, 99}, {"Sprite_0_%d", -1, 99, true, true}},
     "levelsMainUnlock_123_%d", false,
     // No water in the mountains.
     {}, false, "", "",
     "Sounds/map7Bg.mp3"};

}  // namespace

Map7* Map7::create() {
    return engine::createWith(new Map7(), [](Map7& map) {
        if (map.init()) map.initUi();
        return true;
    });
}

bool Map7::init() { return MapSection::init(); }

void Map7::initUi() {
    build(kSpec);
}
