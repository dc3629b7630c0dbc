#pragma once

#include "level_ui/BaseLayer.h"

namespace engine {
class Button;
class Timeline;
}  // namespace engine

/// Told after a successful login. Its close button and its "continue"
/// button play the closing frames, then the dialog removes itself.
class FaceBookLoginSuccess : public BaseLayer {
public:
    ENGINE_NODE_TYPE(FaceBookLoginSuccess)
    static FaceBookLoginSuccess* create();
    bool init() override;
    /// Either button: no more touches, the closing frames, then away.
    void close();
    bool isClosing() const { return closing_; }

    static constexpr const char* kLayoutFile = "CSBs/Facebook-successful.csb";

protected:
    void onBaseTouchEnded() override;

private:
    engine::Node* layout_ = nullptr;
    engine::Timeline* timeline_ = nullptr;  // runs on layout_
    engine::Button* closeButton_ = nullptr;
    engine::Button* continueButton_ = nullptr;
    bool closing_ = false;
};
