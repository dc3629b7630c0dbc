/*
 * Supplies section 4's plan to MapSection::build() once init() has succeeded.
 */
#include "progress/Map4.h"

namespace {

const MapSectionPlan kSpec = {4, "CSBs/Map4.csb", "map2_1", 97, 4,
     {{"Sprite_%d", 0, 25}},
     "levelsMainUnlock_123_%d", false,
     {"map4"}, true, "SeaEffect4.fsh", "WaterEffect4.png",
     "Sounds/map4Bg.mp3"};

}  // namespace

Map4* Map4::create() {
    return engine::createWith(new Map4(), [](Map4& map) {
        if (map.init()) map.initUi();
        return true;
    });
}

bool Map4::init() { return MapSection::init(); }

void Map4::initUi() {
    build(kSpec);
}
