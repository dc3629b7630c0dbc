#include "rewards/TaskLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

TaskLayer* TaskLayer::createWithType(int taType) {
    return engine::createWith(new TaskLayer(), [taType](TaskLayer& layer) {
        engine::log("TaskLayer: type %d (not built yet)", taType);
        if (!layer.init()) return false;
        layer.runAction(engine::RemoveSelf::create());
        return true;
    });
}
