#include "level_ui/StepLayer.h"

StepLayer* StepLayer::createWithType(int gameType, const std::string& goalText) {
    return engine::createWith(new StepLayer(), [&](StepLayer& layer) {
        return layer.init() && layer.initWithType(gameType, goalText);
    });
}

bool StepLayer::initWithType(int type, const std::string& text) {
    gameType = type;
    goalText = text;
    return true;
}
