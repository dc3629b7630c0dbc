/*
 * Supplies section 2's plan, which MapSection::build() reads after a successful init().
 */
#include "progress/Map2.h"

namespace {

// Cloud_19 to Cloud_24 still stand up but are drawn above the depth-sorted parts.
const MapSectionPlan kSpec = {2, "CSBs/Map2.csb", "map2_1", 99, 4,
     {{"Sprite_%d", 0, 99}, {"Cloud_%d", 19, 24, true}},
     "levelsMain_26_%d", false,
     {"shui_1", "shui_2"}, false, "SeaEffect3.fsh", "water_normal3.png",
     "Sounds/map2Bg.mp3"};

}  // namespace

Map2* Map2::create() {
    return engine::createWith(new Map2(), [](Map2& map) {
        if (map.init()) map.initUi();
        return true;
    });
}

bool Map2::init() { return MapSection::init(); }

void Map2::initUi() {
    build(kSpec);
}
