#include "level_ui/WinLayer.h"

WinLayer* WinLayer::createWithLevel(int level) {
    return engine::createWith(new WinLayer(), [&](WinLayer& layer) {
        return layer.init() && layer.initWithLevel(level);
    });
}

bool WinLayer::initWithLevel(int l) {
    level = l;
    return true;
}
