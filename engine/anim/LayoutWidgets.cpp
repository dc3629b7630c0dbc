#include "engine/anim/LayoutWidgets.h"

#include "engine/scene/Node.h"

namespace engine::layout {

ImageRef readImageRef(const json::Value* v) {
    ImageRef ref;
    if (!v || !v->IsObject()) return ref;
    ref.file = json::getString(*v, "file");
    ref.frame = json::getString(*v, "frame");
    ref.plist = json::getString(*v, "plist");
    return ref;
}

Node* createWidget(const std::string& type, const json::Value& object) {
    return nullptr;
}

bool sizesItself(const std::string& type) {
    return false;
}

Node& childContainer(Node& node) {
    return node;
}

void applyImage(Node& node, const ImageRef& image) {}

}  // namespace engine::layout
