#pragma once

#include "level_ui/BaseLayer.h"

namespace engine {
class Button;
class Timeline;
}  // namespace engine

/// The settings dialog: the music and sound switches and the way out, of
/// the level to the map (type 0) or of the map to the title (type 1). It
/// removes itself after its close animation.
class SetLayer : public BaseLayer {
public:
    ENGINE_NODE_TYPE(SetLayer)
    static SetLayer* create(int type);
    ~SetLayer() override;
    bool init(int type);
    /// Closes the dialog; it removes itself 0.5 s later. A second call while
    /// it closes does nothing.
    void closeAction();
    bool isClosing() const { return closing; }

    // The buttons' work, run on release after the common feedback.
    void onMusicSwitch();  // "Button_10_0"
    void onSoundSwitch();  // "Button_10_1"

    engine::Timeline* timeline = nullptr;
    /// The layout; the map moves it next to its settings button.
    engine::Node* root = nullptr;
    bool closing = false;

    static constexpr float kLeaveLevelDelay = 1.0f;
    static constexpr float kCloseDelay = 0.5f;
    static constexpr int kCurtainZ = 50000;

protected:
    void onBaseTouchEnded() override;

private:
    engine::Button* musicButton_ = nullptr;
    engine::Button* soundButton_ = nullptr;
    bool leaving_ = false;

    void placeRoot();
    void showSwitches();
    void leave(int type);
};
