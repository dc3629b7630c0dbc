#include "level_ui/TargetLayer.h"

TargetLayer* TargetLayer::createWithType(int gameType) {
    return engine::createWith(new TargetLayer(), [&](TargetLayer& layer) {
        return layer.init() && layer.initWithType(gameType);
    });
}

bool TargetLayer::initWithType(int type) {
    gameType = type;
    return true;
}
