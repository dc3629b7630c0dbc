#include "rewards/SpinLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

SpinLayer* SpinLayer::create() {
    return engine::createWith(new SpinLayer(), [](SpinLayer& layer) {
        engine::log("SpinLayer: opened (not built yet)");
        if (!layer.init()) return false;
        layer.runAction(engine::RemoveSelf::create());
        return true;
    });
}
