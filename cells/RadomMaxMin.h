#pragma once

#include <cstdint>

#include "engine/scene/Node.h"

/// One inclusive range of the launcher's colour draw: a draw that falls in
/// min..max picks the range's colour. Made per draw.
class RadomMaxMin : public engine::Node {
public:
    ENGINE_NODE_TYPE(RadomMaxMin)
    static RadomMaxMin* create(int64_t max, int64_t min);

    int64_t max = 0;
    int64_t min = 0;
    char colour = 0;

    bool contains(int64_t value) const { return min <= value && value <= max; }
};
