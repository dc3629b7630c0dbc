#pragma once

#include "progress/MapSection.h"

/// Map section 1: meadow, levels 1-40.
class Map1 : public MapSection {
public:
    ENGINE_NODE_TYPE(Map1)
    static Map1* create();
    bool init() override;
    void initUi();
    /// The section's layout, kept for the map.
    engine::Node* layout = nullptr;
};
