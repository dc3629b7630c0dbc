/*
 * Keeps a background behind a container's children and can cut those children to its rectangle.
 * The setters store a value and call updateBackground(), which brings the colour layer and the
 * picture in line with the current fields and size. Both are created on first need as protected
 * children with negative z, the colour below the picture. visit() adds a stencil around the normal
 * traversal when clipping is on.
 */
#include "engine/ui/Panel.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/LayerColor.h"
#include "engine/ui/Sprite.h"

namespace engine {

Panel* Panel::create() {
    return createWith(new Panel(), [](Panel& p) { return p.init(); });
}

bool Panel::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    return true;
}

void Panel::setBackGroundColorType(BackGroundColorType type) {
    colorType_ = type;
    updateBackground();
}

void Panel::setBackGroundColor(const Color3B& color) {
    bgColor_ = color;
    updateBackground();
}

void Panel::setBackGroundColorOpacity(uint8_t opacity) {
    bgOpacity_ = opacity;
    updateBackground();
}

void Panel::setBackGroundImage(const std::string& file, TextureResType type) {
    if (!image_) {
        image_ = Sprite::create();
        addProtectedChild(image_, -2);
    }
    if (type == TextureResType::PLIST) {
        // A name that cannot be found returns before the sprite changes, so an earlier picture
        // stays.
        if (!SpriteFrameCache::getInstance().getSpriteFrameByName(file)) {
            logWarning("Panel: no sprite frame \"%s\"", file.c_str());
            return;
        }
        image_->setSpriteFrame(file);
    } else {
        if (!TextureCache::getInstance().addImage(file)) return;
        image_->setTexture(file);
    }
    updateBackground();
}

void Panel::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    updateBackground();
}

// Can be called any number of times, as it only copies state into the background nodes. The colour
// layer is hidden rather than removed for NONE, so switching back to SOLID reuses it.
void Panel::updateBackground() {
    const Size& s = getContentSize();
    if (colorType_ == BackGroundColorType::SOLID) {
        if (!colorLayer_) {
            colorLayer_ = LayerColor::create();
            addProtectedChild(colorLayer_, -3);
        }
        colorLayer_->setVisible(true);
        colorLayer_->setContentSize(s);
        colorLayer_->setColor(bgColor_);
        colorLayer_->setOpacity(bgOpacity_);
        // The layer's own opacity times the panel's displayed opacity.
        colorLayer_->updateDisplayedOpacity(getDisplayedOpacity());
        colorLayer_->updateDisplayedColor(getDisplayedColor());
    } else if (colorLayer_) {
        colorLayer_->setVisible(false);
    }
    if (image_) {
        image_->setPosition(s.width / 2, s.height / 2);
        image_->setStretchToContentSize(true);
        image_->setContentSize(s);
    }
}

void Panel::visit(Renderer& renderer, const Mat4& parentTransform, uint16_t cameraFlag) {
    // A panel that is hidden or not seen by this camera needs no mask, so the stencil is set up
    // only when something can be drawn.
    if (!clipping_ || !isVisible() || !(getCameraMask() & cameraFlag)) {
        Widget::visit(renderer, parentTransform, cameraFlag);
        return;
    }
    Mat4 transform = parentTransform * getNodeToParentTransform();
    const Size& s = getContentSize();
    const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) {
        Vec3 p = transform.transformPoint(Vec3(corners[i].x, corners[i].y, 0));
        quad[i].x = p.x;
        quad[i].y = p.y;
        quad[i].z = p.z;
    }
    // The order matters: the rectangle goes in between beginStencil and useStencil, the children
    // follow, and endStencil closes the pair. Widget::visit gets the parent's transform, as on the
    // unclipped path, because the node's own is applied there.
    renderer.beginStencil(1);
    renderer.drawQuad(nullptr, nullptr, BlendMode::Alpha, quad);
    renderer.useStencil(false);
    Widget::visit(renderer, parentTransform, cameraFlag);
    renderer.endStencil();
}

}  // namespace engine
