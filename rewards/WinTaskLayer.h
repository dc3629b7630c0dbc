#pragma once

#include <vector>

#include "engine/scene/Layer.h"
#include "rewards/Task.h"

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
    /// A strip that fills itself one card a frame: the win dialog's, which
    /// stays off the screen for seconds before it slides in, so the cards
    /// need not all be laid out in the frame of the win. The cards show the
    /// store as it was when the strip was made.
    static WinTaskLayer* createFilledOverFrames();
    bool init() override;
    ~WinTaskLayer() override;
    void onExit() override;

    static WinTaskLayer* current();

    /// Refills the strip from the store.
    void reloadData();
    /// Refills it on the next frame (a card never goes while its own button
    /// handles a touch).
    void requestReload();
    /// Builds the cards still to come at once (none are left after this).
    void finishFilling();
    bool isFilled() const { return next_ >= pending_.size(); }

    engine::ScrollView* getScrollView() const { return scroll_; }

    static constexpr int kCards = 15;
    static constexpr int kScrollZ = 1000;

private:
    engine::ScrollView* scroll_ = nullptr;
    /// The entries of the fill in progress, in card order, and the next to build.
    std::vector<TaskEntry> pending_;
    size_t next_ = 0;

    bool initScroll();
    /// Takes the entries from the store and clears the strip for them.
    void startFill();
    void buildNextCard();
};
