#include "rewards/WinTaskLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

WinTaskLayer* WinTaskLayer::create() {
    return engine::createWith(new WinTaskLayer(), [](WinTaskLayer& layer) {
        engine::log("WinTaskLayer: opened (not built yet)");
        if (!layer.init()) return false;
        layer.runAction(engine::RemoveSelf::create());
        return true;
    });
}
