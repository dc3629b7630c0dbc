#pragma once

#include "progress/MapSection.h"

/// Map section 5: candy dunes, levels 161-200.
class Map5 : public MapSection {
public:
    ENGINE_NODE_TYPE(Map5)
    static Map5* create();
    bool init() override;
    void initUi();
};
