#pragma once
// The seven map sections: their picture lists (the order the map preloads
// them), which picture is the background, and how each decoration looks.
#include "tools/contentgen/Scenery.h"

#include <string>
#include <vector>

namespace contentgen {

struct MapPicture {
    std::string path;
    Motif motif;
    int w, h;
};

struct MapSection {
    int number;                    // 1..7
    std::string layout;            // "CSBs/LevelsScene.csb", "CSBs/Map2.csb", ...
    std::string background;        // the tall background picture
    std::string backgroundChild;   // "BG" or "map2_1"
    std::string water;             // picture of the water nodes, "" for none
    std::vector<MapPicture> decorations;
};

const std::vector<MapSection>& mapSections();

} // namespace contentgen
