/*
 * Shows one picture through a child sprite kept centred in the widget. A successful load, a size
 * change and a switch of size mode all end in layoutRenderer, which places the sprite from the
 * current content size. ignoreSize_ decides whether the picture sets the widget's size or is
 * stretched to it.
 */
#include "engine/ui/ImageView.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Sprite.h"

namespace engine {

ImageView* ImageView::create() {
    return createWith(new ImageView(), [](ImageView& v) { return v.init(); });
}

ImageView* ImageView::create(const std::string& file, TextureResType type) {
    return createWith(new ImageView(), [&](ImageView& v) {
        if (!v.init()) return false;
        // A picture that fails to load still yields a widget, since loadTexture returns no result.
        v.loadTexture(file, type);
        return true;
    });
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    ignoreSize_ = true;
    sprite_ = Sprite::create();
    addProtectedChild(sprite_, -1);
    return true;
}

void ImageView::loadTexture(const std::string& file, TextureResType type) {
    if (file.empty()) return;
    if (type == TextureResType::PLIST) {
        // Checked first, so an unknown name leaves the previous picture and size in place.
        if (!SpriteFrameCache::getInstance().getSpriteFrameByName(file)) {
            logWarning("ImageView: no sprite frame \"%s\"", file.c_str());
            return;
        }
        sprite_->setSpriteFrame(file);
    } else {
        if (!TextureCache::getInstance().addImage(file)) return;
        sprite_->setTexture(file);
    }
    // Calls the base version because the override would run the layout twice.
    if (ignoreSize_) Widget::setContentSize(sprite_->getContentSize());
    layoutRenderer();
}

void ImageView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    layoutRenderer();
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    if (ignore && sprite_ && sprite_->getTexture()) Widget::setContentSize(sprite_->getContentSize());
    layoutRenderer();
}

void ImageView::layoutRenderer() {
    if (!sprite_) return;
    const Size& s = getContentSize();
    sprite_->setPosition(s.width / 2, s.height / 2);
    if (!ignoreSize_ && sprite_->getTexture()) {
        sprite_->setStretchToContentSize(true);
        sprite_->setContentSize(s);
    }
}

}  // namespace engine
