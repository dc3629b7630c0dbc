#include "level_ui/DefeltLayer.h"

DefeltLayer* DefeltLayer::create() {
    return engine::createWith(new DefeltLayer(), [](DefeltLayer& layer) { return layer.init(); });
}
