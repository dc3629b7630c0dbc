/*
 * Draws a picture cut to a percentage of its width. The picture lives in a sprite that is not in
 * the node tree, so this class owns a reference to it and hands it the displayed opacity and
 * colour before drawing. Loading sets the picture and the bar's size; draw() then takes the
 * sprite's full quad and pulls in one vertical edge.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Sprite.h"

namespace engine {

LoadingBar* LoadingBar::create() {
    return createWith(new LoadingBar(), [](LoadingBar& b) { return b.init(); });
}

LoadingBar* LoadingBar::create(const std::string& file, TextureResType type, float percent) {
    // The default percent of 0 starts this bar empty, while create() without arguments keeps the
    // field's 100.
    return createWith(new LoadingBar(), [&](LoadingBar& b) {
        if (!b.init()) return false;
        b.loadTexture(file, type);
        b.setPercent(percent);
        return true;
    });
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    // Not a protected child: draw() cuts it itself.
    sprite_ = Sprite::create();
    sprite_->retain();
    return true;
}

void LoadingBar::loadTexture(const std::string& file, TextureResType type) {
    if (file.empty()) return;
    if (type == TextureResType::PLIST) {
        if (!SpriteFrameCache::getInstance().getSpriteFrameByName(file)) {
            logWarning("LoadingBar: no sprite frame \"%s\"", file.c_str());
            return;
        }
        sprite_->setSpriteFrame(file);
    } else {
        // Both branches look the picture up before touching the sprite, so a failed load keeps the
        // old picture and size.
        if (!TextureCache::getInstance().addImage(file)) return;
        sprite_->setTexture(file);
    }
    // Widget's version skips the override below, which would switch the sprite to stretching.
    Widget::setContentSize(sprite_->getContentSize());
}

void LoadingBar::setPercent(float percent) { percent_ = std::clamp(percent, 0.f, 100.f); }

void LoadingBar::setDirection(Direction direction) { direction_ = direction; }

void LoadingBar::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    if (sprite_ && sprite_->getTexture()) {
        sprite_->setStretchToContentSize(true);
        sprite_->setContentSize(size);
    }
}

void LoadingBar::draw(Renderer& renderer, const Mat4& transform) {
    Widget::draw(renderer, transform);
    if (!sprite_->getTexture() || percent_ <= 0) return;
    sprite_->updateDisplayedOpacity(getDisplayedOpacity());
    sprite_->updateDisplayedColor(getDisplayedColor());
    Vertex q[4];  // bl, br, tl, tr over the whole bar
    sprite_->computeQuad(transform, q);
    float f = percent_ / 100.f;
    const auto& lerp = lerpVertex;
    // The edge that moves depends on the direction. At 25 percent of a 200 wide bar, LEFT brings
    // the right corners to x = 50 and RIGHT brings the left corners to x = 150.
    if (direction_ == Direction::LEFT) {
        q[1] = lerp(q[0], q[1], f);
        q[3] = lerp(q[2], q[3], f);
    } else {
        q[0] = lerp(q[1], q[0], f);
        q[2] = lerp(q[3], q[2], f);
    }
    renderer.drawQuad(sprite_->getTexture(), sprite_->getProgramState(), sprite_->getBlendMode(), q);
}

}  // namespace engine

namespace engine {
LoadingBar::~LoadingBar() {
    // Null when init() failed before the sprite was made.
    if (sprite_) sprite_->release();
}
}  // namespace engine
