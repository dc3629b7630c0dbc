#pragma once

#include "engine/base/Ref.h"

/// One straight leg of the aiming path as the line a*x + b*y + c = 0. Sloped
/// legs keep b = -1 (so y = a*x + c); the vertical leg is a = 1, b = 0.
class LineFunction : public engine::Ref {
public:
    static LineFunction* create(float a, float b, float c) {
        auto* line = new LineFunction();
        line->a = a;
        line->b = b;
        line->c = c;
        line->autorelease();
        return line;
    }
    float a = 0, b = -1, c = 0;
};
