#include "rewards/GuangGaoLayer.h"

#include "engine/base/Log.h"

GuangGaoLayer* GuangGaoLayer::create() {
    return engine::createWith(new GuangGaoLayer(), [](GuangGaoLayer& layer) {
        engine::log("GuangGaoLayer (the advert offer is not built yet)");
        return layer.init();
    });
}
