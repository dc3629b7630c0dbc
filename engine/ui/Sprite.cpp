/*
 * Builds textured rectangles from files, textures or sprite frames, and turns each into a
 * four-corner quad for the renderer. Setters funnel through assignTexture and setTextureRect,
 * which store the source and mark it changed; nothing is computed until it is needed. Two caches
 * then work in layers: updatePicture keeps node-space corners and texture coordinates, and
 * drawChanged keeps the world-space quad built from them by computeQuad. draw resends that quad
 * while its recorded inputs still match, and otherwise hands over to drawChanged, which rebuilds
 * or culls it.
 */
#include "engine/ui/Sprite.h"

#include <cstring>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    return createWith(new Sprite(), [](Sprite& s) { return s.init() && s.initWithTexture(nullptr, {}, false); });
}

Sprite* Sprite::create(const std::string& file) {
    return createWith(new Sprite(), [&](Sprite& s) { return s.init() && s.initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return createWith(new Sprite(), [&](Sprite& s) {
        // Fetched before init, so a file that cannot be loaded ends the set-up before the node is
        // touched.
        Texture2D* t = TextureCache::getInstance().addImage(file);
        if (!t) return false;
        return s.init() && s.initWithTexture(t, rect, false);
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return nullptr;
    return createWith(new Sprite(), [&](Sprite& s) { return s.init() && s.initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    return createWith(new Sprite(), [&](Sprite& s) { return s.init() && s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        logWarning("Sprite: no sprite frame \"%s\"", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite::~Sprite() {
    // Balances the retain in assignTexture; texture_ is a raw pointer, so nothing else gives that
    // reference back.
    if (texture_) texture_->release();
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* t = TextureCache::getInstance().addImage(file);
    if (!t) return false;
    return initWithTexture(t, Rect(0, 0, t->getContentSize().width, t->getContentSize().height), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    assignTexture(texture);
    setTextureRect(rect, rotated);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSpriteFrame(frame);
    // A null frame fails here, after setSpriteFrame has ignored it.
    return frame != nullptr;
}

// Swaps the owned reference. The new texture is retained before the old one is released, in case
// the old one was keeping it alive. The same texture returns early without marking a change, so
// callers that also alter the rectangle rely on setTextureRect for that.
void Sprite::assignTexture(Texture2D* texture) {
    if (texture == texture_) return;
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    pictureChanged();
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* t = TextureCache::getInstance().addImage(file);
    if (!t) return;  // logged by the cache
    setTexture(t);
}

void Sprite::setTexture(Texture2D* texture) {
    // Without this, getPictureRect would go on centring the picture in the old frame's untrimmed
    // box.
    frame_.reset();
    assignTexture(texture);
    // With a null texture the rectangle and content size stay as they were; drawChanged then sends
    // nothing.
    if (texture) setTextureRect(Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
}

// Only the width decides whether an untrimmed size was given; the default of zero falls back to
// the rectangle's own size. The trim offset is cleared here, so a frame's offset has to be set
// after this call. A stretched sprite keeps its content size, since there the picture follows the
// size and not the reverse.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    offset_ = Vec2();
    pictureChanged();
    Size size = untrimmedSize.width > 0 ? untrimmedSize : rect.size;
    if (!stretch_) setContentSize(size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Holds the frame through the steps below, which replace references that may be the last ones
    // to it.
    RefPtr<SpriteFrame> keep(frame);
    assignTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    offset_ = frame->getOffset();
    frame_ = frame;
    // Marked again because the offset and frame changed after setTextureRect did its own marking.
    pictureChanged();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) {
        logWarning("Sprite: no sprite frame \"%s\"", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

// Compares the region, not the pointer: two different frames cut from the same texture and
// rectangle both count as displayed. Rotation and offset are not compared.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    const Rect& r = frame->getRect();
    return frame->getTexture() == texture_ && r.origin == rect_.origin && r.size == rect_.size;
}

// No change is marked: the state is passed along at each draw and the kept quad does not depend on
// it.
void Sprite::setProgramState(ProgramState* state) { programState_ = state; }

Rect Sprite::getPictureRect() const {
    // The untrimmed box is the content size; the trimmed picture sits in it
    // shifted by the frame's offset (mirrored along with the picture).
    Size box = frame_ ? frame_->getOriginalSize() : rect_.size;
    // The scale stays 1 for an empty box, which avoids dividing by zero.
    float sx = 1, sy = 1;
    if (stretch_ && box.width > 0 && box.height > 0) {
        sx = getContentSize().width / box.width;
        sy = getContentSize().height / box.height;
    }
    float ox = flippedX_ ? -offset_.x : offset_.x, oy = flippedY_ ? -offset_.y : offset_.y;
    // For a 100x80 box, a 60x40 picture and offset (10, -5), the corner is (20 + 10, 20 - 5) =
    // (30, 15). Flipped in x it is 20 - 10 = 10 instead. Stretched to a width of 200, sx is 2, so
    // the unflipped x becomes 60 and the width 120.
    float x0 = ((box.width - rect_.size.width) / 2 + ox) * sx;
    float y0 = ((box.height - rect_.size.height) / 2 + oy) * sy;
    return Rect(x0, y0, rect_.size.width * sx, rect_.size.height * sy);
}

void Sprite::updatePicture() const {
    int wide = texture_ ? texture_->getPixelsWide() : 0, high = texture_ ? texture_->getPixelsHigh() : 0;
    // The content size matters only when stretching, so resizing an unstretched sprite keeps the
    // cached corners.
    if (!pictureDirty_ && pictureTextureWide_ == wide && pictureTextureHigh_ == high &&
        (!stretch_ || pictureContentSize_ == getContentSize()))
        return;
    pictureDirty_ = false;
    pictureTextureWide_ = wide;
    pictureTextureHigh_ = high;
    pictureContentSize_ = getContentSize();
    Rect local = getPictureRect();
    pictureX0_ = local.getMinX();
    pictureY0_ = local.getMinY();
    pictureX1_ = local.getMaxX();
    pictureY1_ = local.getMaxY();

    // Without a texture the divisor is 1, so the divisions below stay defined.
    float tw = texture_ ? float(wide) : 1;
    float th = texture_ ? float(high) : 1;
    Vec2* uv = pictureUV_;
    if (!rotated_) {
        float u0 = rect_.origin.x / tw, u1 = (rect_.origin.x + rect_.size.width) / tw;
        // Texture v runs down while node y runs up, so the bottom corners take the larger v. A
        // 32x16 rectangle at (64, 32) in a 256x128 texture gives u 0.25 to 0.375 and v 0.25 to
        // 0.375.
        float vTop = rect_.origin.y / th, vBottom = (rect_.origin.y + rect_.size.height) / th;
        uv[0] = {u0, vBottom};
        uv[1] = {u1, vBottom};
        uv[2] = {u0, vTop};
        uv[3] = {u1, vTop};
    } else {
        // Stored turned 90° clockwise: the picture's left edge is the
        // region's top edge.
        float left = rect_.origin.x / tw, right = (rect_.origin.x + rect_.size.height) / tw;
        // rect_ holds the upright size, so width and height trade places in the texture: a 30x50
        // picture occupies a region 50 wide and 30 high.
        float top = rect_.origin.y / th, bottom = (rect_.origin.y + rect_.size.width) / th;
        uv[0] = {left, top};
        uv[1] = {left, bottom};
        uv[2] = {right, top};
        uv[3] = {right, bottom};
    }
    // Swapping corners after the rotation case is settled makes a flip act along the picture's own
    // axes, whether or not it is stored turned.
    if (flippedX_) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flippedY_) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
}

void Sprite::computeQuad(const Mat4& transform, Vertex out[4]) const {
    updatePicture();
    const float x0 = pictureX0_, y0 = pictureY0_, x1 = pictureX1_, y1 = pictureY1_;
    const Vec2* uv = pictureUV_;
    Vertex colour;  // the same premultiplied colour at every corner
    setVertexColor(colour, getDisplayedColor(), getDisplayedOpacity());
    for (int i = 0; i < 4; ++i) {
        out[i].u = uv[i].x;
        out[i].v = uv[i].y;
        out[i].r = colour.r;
        out[i].g = colour.g;
        out[i].b = colour.b;
        out[i].a = colour.a;
    }
    placeQuad(transform, x0, y0, x1, y1, out);
}

void Sprite::draw(Renderer& renderer, const Mat4& transform) {
    // At rest under a parent at rest: the kept quad as it stands, checked
    // without the work (and the call) the slow way below costs.
    const uint32_t stamp = worldStampOf(transform);
    // A stamp of 0 cannot vouch for the transform, so it takes the slow way. The rectangle needs
    // no check: drawChanged returns for an empty one before clearing quadDirty_. Off-screen quads
    // also go the slow way, where they are reported.
    if (stamp != 0 && stamp == quadWorldStamp_ && !quadDirty_ && !quadOffScreen_ && texture_ &&
        quadRenderer_ == &renderer && quadViewStamp_ == renderer.getViewStamp() &&
        quadColor_ == getDisplayedColor() && quadOpacity_ == getDisplayedOpacity() &&
        quadContentSize_ == getContentSize() && quadTextureWide_ == texture_->getPixelsWide() &&
        quadTextureHigh_ == texture_->getPixelsHigh()) {
        // Blend mode and program state are read afresh here, so changing them needs no new quad.
        renderer.drawQuad(texture_, programState_.get(), blend_, quad_);
        return;
    }
    drawChanged(renderer, transform);
}

void Sprite::drawChanged(Renderer& renderer, const Mat4& transform) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) {
        reportNothingSent();
        return;
    }
    const Color3B& color = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    uint32_t stamp = worldStampOf(transform);
    // Without a stamp the matrices are compared byte by byte. Values that are equal but differ in
    // bits, such as 0 and -0, merely cost a rebuild.
    bool sameTransform = stamp ? stamp == quadWorldStamp_
                               : std::memcmp(&quadTransform_, &transform, sizeof(Mat4)) == 0;
    bool same = !quadDirty_ && sameTransform && quadColor_ == color && quadOpacity_ == opacity &&
                quadContentSize_ == getContentSize() && quadTextureWide_ == texture_->getPixelsWide() &&
                quadTextureHigh_ == texture_->getPixelsHigh();
    if (!same) {
        computeQuad(transform, quad_);
        // The flag and the recorded inputs are updated together with the quad; one left out would
        // force a rebuild every time or let a stale quad pass.
        quadDirty_ = false;
        quadTransform_ = transform;
        quadWorldStamp_ = stamp;
        quadColor_ = color;
        quadOpacity_ = opacity;
        quadContentSize_ = getContentSize();
        quadTextureWide_ = texture_->getPixelsWide();
        quadTextureHigh_ = texture_->getPixelsHigh();
    }
    // Visibility depends on the quad, the renderer and its view, so a moved view repeats only this
    // test and keeps the vertices. It has to follow the rebuild, as it reads quad_.
    if (!same || quadRenderer_ != &renderer || quadViewStamp_ != renderer.getViewStamp()) {
        quadRenderer_ = &renderer;
        quadViewStamp_ = renderer.getViewStamp();
        quadOffScreen_ = renderer.isQuadOffScreen(quad_);
    }
    if (quadOffScreen_) {
        reportNothingSent();
        return;
    }
    renderer.drawQuad(texture_, programState_.get(), blend_, quad_);
}

}  // namespace engine
