#include "rewards/SetLayer.h"

SetLayer* SetLayer::create(int type) {
    return engine::createWith(new SetLayer(), [&](SetLayer& layer) { return layer.init(type); });
}

bool SetLayer::init(int t) {
    if (!engine::Layer::init()) return false;
    type = t;
    return true;
}

void SetLayer::closeAction() {
    if (closing) return;
    closing = true;
    removeFromParent();
}
