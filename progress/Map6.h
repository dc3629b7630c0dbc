#pragma once

#include "progress/MapSection.h"

/// Map section 6: night of fireflies, levels 201-240.
class Map6 : public MapSection {
public:
    ENGINE_NODE_TYPE(Map6)
    static Map6* create();
    bool init() override;
    void initUi();
};
