#include "rewards/ShopLayer.h"

#include "engine/base/Log.h"

ShopLayer* ShopLayer::createWithType(int type) {
    return engine::createWith(new ShopLayer(), [type](ShopLayer& layer) {
        layer.type_ = type;
        engine::log("ShopLayer: type %d (the shop is not built yet)", type);
        return layer.init();
    });
}
