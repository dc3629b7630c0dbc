#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class ScrollView;
}

/// The strip of task and achievement cards that slides into the win
/// dialog. While it exists it is the current win strip, which the cards'
/// claims refill.
class WinTaskLayer : public engine::Layer {
public:
    ENGINE_NODE_TYPE(WinTaskLayer)
    static WinTaskLayer* create();
    bool init() override;
    ~WinTaskLayer() override;
    void onExit() override;

    static WinTaskLayer* current();

    /// Refills the strip from the store.
    void reloadData();
    /// Refills it on the next frame (a card never goes while its own button
    /// handles a touch).
    void requestReload();

    engine::ScrollView* getScrollView() const { return scroll_; }

    static constexpr int kCards = 15;
    static constexpr int kScrollZ = 1000;

private:
    engine::ScrollView* scroll_ = nullptr;
};
