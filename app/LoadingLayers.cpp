#include "app/LoadingLayers.h"

LoadingLayers* LoadingLayers::createWithType(LoadingType type, int section) {
    return engine::createWith(new LoadingLayers(), [&](LoadingLayers& layer) {
        return layer.init() && layer.initWithType(type, section);
    });
}

bool LoadingLayers::initWithType(LoadingType t, int s) {
    type = t;
    section = s;
    return true;
}
