/*
 * Leaves all building to MapSection; initUi() is meant to follow init().
 */
#pragma once

#include "progress/MapSection.h"

/// Map section 7: mountains, levels 241-280.
class Map7 : public MapSection {
public:
    ENGINE_NODE_TYPE(Map7)
    static Map7* create();
    bool init() override;
    void initUi();
};
