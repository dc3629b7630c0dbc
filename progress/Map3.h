/*
 * Reuses MapSection for everything but the plan that initUi() passes on.
 */
#pragma once

#include "progress/MapSection.h"

/// Map section 3: forest, levels 81-120.
class Map3 : public MapSection {
public:
    ENGINE_NODE_TYPE(Map3)
    static Map3* create();
    bool init() override;
    void initUi();
};
