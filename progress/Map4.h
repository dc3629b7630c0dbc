#pragma once

#include "progress/MapSection.h"

/// Map section 4: under the sea, levels 121-160.
class Map4 : public MapSection {
public:
    ENGINE_NODE_TYPE(Map4)
    static Map4* create();
    bool init() override;
    void initUi();
};
