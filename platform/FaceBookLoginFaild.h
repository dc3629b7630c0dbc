#pragma once

#include "level_ui/BaseLayer.h"

namespace engine {
class Button;
}

/// Told after a login that did not succeed. Its close button and its
/// "continue" button both remove it.
class FaceBookLoginFaild : public BaseLayer {
public:
    ENGINE_NODE_TYPE(FaceBookLoginFaild)
    static FaceBookLoginFaild* create();
    bool init() override;

    static constexpr const char* kLayoutFile = "CSBs/Facebook-failed.csb";

protected:
    void onBaseTouchEnded() override;

private:
    engine::Node* layout_ = nullptr;
};
