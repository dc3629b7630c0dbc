#include "level_ui/StartLayer.h"

#include "engine/base/Log.h"

StartLayer* StartLayer::createWithLevel(int level) {
    return engine::createWith(new StartLayer(), [level](StartLayer& layer) {
        layer.level_ = level;
        engine::log("StartLayer: level %d (the level start dialog is not built yet)", level);
        return layer.init();
    });
}
