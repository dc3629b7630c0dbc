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
    return frame != nullptr;
}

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
    frame_.reset();
    assignTexture(texture);
    if (texture) setTextureRect(Rect(0, 0, texture->getContentSize().width, texture->getContentSize().height));
}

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
    RefPtr<SpriteFrame> keep(frame);
    assignTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    offset_ = frame->getOffset();
    frame_ = frame;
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

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    const Rect& r = frame->getRect();
    return frame->getTexture() == texture_ && r.origin == rect_.origin && r.size == rect_.size;
}

void Sprite::setProgramState(ProgramState* state) { programState_ = state; }

Rect Sprite::getPictureRect() const {
    // The untrimmed box is the content size; the trimmed picture sits in it
    // shifted by the frame's offset (mirrored along with the picture).
    Size box = frame_ ? frame_->getOriginalSize() : rect_.size;
    float sx = 1, sy = 1;
    if (stretch_ && box.width > 0 && box.height > 0) {
        sx = getContentSize().width / box.width;
        sy = getContentSize().height / box.height;
    }
    float ox = flippedX_ ? -offset_.x : offset_.x, oy = flippedY_ ? -offset_.y : offset_.y;
    float x0 = ((box.width - rect_.size.width) / 2 + ox) * sx;
    float y0 = ((box.height - rect_.size.height) / 2 + oy) * sy;
    return Rect(x0, y0, rect_.size.width * sx, rect_.size.height * sy);
}

void Sprite::computeQuad(const Mat4& transform, Vertex out[4]) const {
    Rect local = getPictureRect();
    float x0 = local.getMinX(), y0 = local.getMinY(), x1 = local.getMaxX(), y1 = local.getMaxY();

    float tw = texture_ ? float(texture_->getPixelsWide()) : 1;
    float th = texture_ ? float(texture_->getPixelsHigh()) : 1;
    // Texture coordinates of bl, br, tl, tr of the picture.
    Vec2 uv[4];
    if (!rotated_) {
        float u0 = rect_.origin.x / tw, u1 = (rect_.origin.x + rect_.size.width) / tw;
        float vTop = rect_.origin.y / th, vBottom = (rect_.origin.y + rect_.size.height) / th;
        uv[0] = {u0, vBottom};
        uv[1] = {u1, vBottom};
        uv[2] = {u0, vTop};
        uv[3] = {u1, vTop};
    } else {
        // Stored turned 90° clockwise: the picture's left edge is the
        // region's top edge.
        float left = rect_.origin.x / tw, right = (rect_.origin.x + rect_.size.height) / tw;
        float top = rect_.origin.y / th, bottom = (rect_.origin.y + rect_.size.width) / th;
        uv[0] = {left, top};
        uv[1] = {left, bottom};
        uv[2] = {right, top};
        uv[3] = {right, bottom};
    }
    if (flippedX_) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flippedY_) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    const Color3B& c = getDisplayedColor();
    uint8_t opacity = getDisplayedOpacity();
    // The corners lie at z = 0; the products along x and y are shared by
    // the corners with the same x or y, the sums are Mat4::transformPoint's.
    const float* m = transform.m;
    const float xs[2][4] = {{m[0] * x0, m[1] * x0, m[2] * x0, m[3] * x0}, {m[0] * x1, m[1] * x1, m[2] * x1, m[3] * x1}};
    const float ys[2][4] = {{m[4] * y0, m[5] * y0, m[6] * y0, m[7] * y0}, {m[4] * y1, m[5] * y1, m[6] * y1, m[7] * y1}};
    for (int i = 0; i < 4; ++i) {
        const float* px = xs[i & 1];
        const float* py = ys[i >> 1];
        float x = px[0] + py[0] + m[12], y = px[1] + py[1] + m[13], z = px[2] + py[2] + m[14];
        const float w = px[3] + py[3] + m[15];
        if (w != 0 && w != 1) {
            x /= w;
            y /= w;
            z /= w;
        }
        out[i].x = x;
        out[i].y = y;
        out[i].z = z;
        out[i].u = uv[i].x;
        out[i].v = uv[i].y;
        setVertexColor(out[i], c, opacity);
    }
}

void Sprite::draw(Renderer& renderer, const Mat4& transform) {
    // At rest under a parent at rest: the kept quad as it stands, checked
    // without the work (and the call) the slow way below costs.
    const uint32_t stamp = worldStampOf(transform);
    if (stamp != 0 && stamp == quadWorldStamp_ && !quadDirty_ && !quadOffScreen_ && texture_ &&
        quadRenderer_ == &renderer && quadViewStamp_ == renderer.getViewStamp() &&
        quadColor_ == getDisplayedColor() && quadOpacity_ == getDisplayedOpacity() &&
        quadContentSize_ == getContentSize() && quadTextureWide_ == texture_->getPixelsWide() &&
        quadTextureHigh_ == texture_->getPixelsHigh()) {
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
    bool sameTransform = stamp ? stamp == quadWorldStamp_
                               : std::memcmp(&quadTransform_, &transform, sizeof(Mat4)) == 0;
    bool same = !quadDirty_ && sameTransform && quadColor_ == color && quadOpacity_ == opacity &&
                quadContentSize_ == getContentSize() && quadTextureWide_ == texture_->getPixelsWide() &&
                quadTextureHigh_ == texture_->getPixelsHigh();
    if (!same) {
        computeQuad(transform, quad_);
        quadDirty_ = false;
        quadTransform_ = transform;
        quadWorldStamp_ = stamp;
        quadColor_ = color;
        quadOpacity_ = opacity;
        quadContentSize_ = getContentSize();
        quadTextureWide_ = texture_->getPixelsWide();
        quadTextureHigh_ = texture_->getPixelsHigh();
    }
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
