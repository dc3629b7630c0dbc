/*
 * Builds section 1 by handing a fixed plan to MapSection, whose build() does the work once init()
 * succeeds.
 */
#include "progress/Map1.h"

namespace {

const MapSectionPlan kSpec = {1, "CSBs/LevelsScene.csb", "BG", 100, 2,
     {{"thing%d", -1, 99}},
     "Button_1_%d", false,
     {"shui_1", "shui_2"}, false, "SeaEffect3.fsh", "water_normal3.png",
     "Sounds/Mixdown1.mp3"};

}  // namespace

Map1* Map1::create() {
    return engine::createWith(new Map1(), [](Map1& map) {
        if (map.init()) map.initUi();
        return true;
    });
}

bool Map1::init() { return MapSection::init(); }

void Map1::initUi() {
    build(kSpec);
    // Must follow build(): before it getLayout() is null.
    layout = getLayout();
}
