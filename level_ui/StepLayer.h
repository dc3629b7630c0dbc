#pragma once

#include <string>

#include "engine/scene/Layer.h"

/// The out-of-moves dialog.
class StepLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(StepLayer)
    static StepLayer* createWithType(int gameType, const std::string& goalText);
    bool initWithType(int gameType, const std::string& goalText);
    int gameType = 0;
    std::string goalText;
};
