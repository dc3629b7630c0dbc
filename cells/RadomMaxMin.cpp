/*
 * Creates a range node, setting both bounds only after its init() has succeeded.
 */
#include "cells/RadomMaxMin.h"

RadomMaxMin* RadomMaxMin::create(int64_t max, int64_t min) {
    return engine::createWith(new RadomMaxMin(), [&](RadomMaxMin& range) {
        if (!range.init()) return false;
        range.max = max;
        range.min = min;
        return true;
    });
}
