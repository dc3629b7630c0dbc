#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Sprite;

/// A picture as a widget (from a file or a sprite frame); anchor (0.5, 0.5),
/// content size the picture's unless ignoreContentAdaptWithSize(false) was
/// given with a size, in which case the picture stretches to it.
class ImageView : public Widget {
public:
    ENGINE_NODE_TYPE(ImageView)
    static ImageView* create();
    static ImageView* create(const std::string& file, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    Sprite* getVirtualRenderer() const { return sprite_; }

    void setContentSize(const Size& size) override;
    void ignoreContentAdaptWithSize(bool ignore) override;

private:
    Sprite* sprite_ = nullptr;  // protected child
    void layoutRenderer();
};

}  // namespace engine
