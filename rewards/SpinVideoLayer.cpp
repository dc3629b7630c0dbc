#include "rewards/SpinVideoLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

SpinVideoLayer* SpinVideoLayer::createWithNumber(int n) {
    return engine::createWith(new SpinVideoLayer(), [n](SpinVideoLayer& layer) {
        engine::log("SpinVideoLayer: number %d (not built yet)", n);
        if (!layer.init()) return false;
        layer.runAction(engine::RemoveSelf::create());
        return true;
    });
}
