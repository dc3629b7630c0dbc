/*
 * Supplies the plan for section 3 and builds from it after init().
 */
#include "progress/Map3.h"

namespace {

// The placeholders run backwards here: level_0 takes level 120 and level_39 level 81.
const MapSectionPlan kSpec = {3, "CSBs/Map3.csb", "map2_1", 98, 4,
     {{"Sprite_%d", 0, 99}},
     "level_%d", true,
     {"shui_1", "shui_2"}, false, "SeaEffect3.fsh", "water_normal3.png",
     // The same music as section 2.
     "Sounds/map2Bg.mp3"};

}  // namespace

Map3* Map3::create() {
    return engine::createWith(new Map3(), [](Map3& map) {
        if (map.init()) map.initUi();
        return true;
    });
}

bool Map3::init() { return MapSection::init(); }

void Map3::initUi() {
    build(kSpec);
}
