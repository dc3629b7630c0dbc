#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Timeline;
}

enum LoadingType : int { LOADING_CLOSE = 0, LOADING_OPEN = 1 };

/// The curtain over scene changes: type 0 closes, type 1 opens. Section 0
/// (levels 1..40) draws a curtain, later sections a door. Callers add it at
/// z-order 20000.
class LoadingLayers : public engine::Layer {
public:
    ENGINE_NODE_TYPE(LoadingLayers)
    static LoadingLayers* createWithType(LoadingType type, int section);
    bool initWithType(LoadingType type, int section);
    LoadingType type = LOADING_CLOSE;
    int section = 0;

    /// The layout and its timeline (nullptr when missing).
    engine::Node* getLayout() const { return layout_; }
    engine::Timeline* getTimeline() const { return timeline_; }
    bool isDoor() const { return section >= 1; }
    /// The layout shown for a section: a curtain for the first, a door after.
    static const char* layoutFor(int section) { return section >= 1 ? "CSBs/loadingLayer_men.csb" : "CSBs/loadingLayer.csb"; }

private:
    engine::Node* layout_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
};
