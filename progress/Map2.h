/*
 * Adds no state to MapSection; create() runs init() before initUi().
 */
#pragma once

#include "progress/MapSection.h"

/// Map section 2: beach, levels 41-80.
class Map2 : public MapSection {
public:
    ENGINE_NODE_TYPE(Map2)
    static Map2* create();
    bool init() override;
    void initUi();
};
