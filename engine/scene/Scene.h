#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class Camera;

/// The root of a running tree. Its content size is the visible size. It
/// knows the cameras inside it, which the Director draws through.
class Scene : public Node {
public:
    ENGINE_NODE_TYPE(Scene)
    static Scene* create();
    bool init() override;

    /// Cameras added to this scene, in drawing order (depth, then addition).
    const std::vector<Camera*>& getCameras() const { return cameras_; }
    void addCamera(Camera* camera);
    void removeCamera(Camera* camera);

private:
    std::vector<Camera*> cameras_;
};

}  // namespace engine
