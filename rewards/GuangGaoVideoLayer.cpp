#include "rewards/GuangGaoVideoLayer.h"

#include "engine/base/Log.h"

GuangGaoVideoLayer* GuangGaoVideoLayer::create() {
    return engine::createWith(new GuangGaoVideoLayer(), [](GuangGaoVideoLayer& layer) {
        engine::log("GuangGaoVideoLayer (the video offer is not built yet)");
        return layer.init();
    });
}
