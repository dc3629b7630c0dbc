/*
 * Shows one of three stacked sprites according to the press state, with an optional title label
 * over them. Changes of picture or size end in layoutRenderers, which centres the children and
 * then applies the current state again, so the look does not depend on the order of those calls.
 * Two flags record whether the pressed and disabled states have a picture of their own; without
 * one, the state borrows the normal sprite.
 */
#include "engine/ui/Button.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace engine {

Button* Button::create() {
    return createWith(new Button(), [](Button& b) { return b.init(); });
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return createWith(new Button(), [&](Button& b) {
        if (!b.init()) return false;
        b.loadTextures(normal, pressed, disabled, type);
        return true;
    });
}

bool Button::init() {
    if (!Widget::init()) return false;
    // Until this is switched off, the button takes its size from the normal picture and the
    // sprites are not stretched.
    ignoreSize_ = true;
    normal_ = Sprite::create();
    pressed_ = Sprite::create();
    disabled_ = Sprite::create();
    // The title is added at -1, so it sorts in front of these pictures.
    for (Sprite* s : {normal_, pressed_, disabled_}) addProtectedChild(s, -2);
    setTouchEnabled(true);
    showOnly(normal_);
    return true;
}

bool Button::loadInto(Sprite* sprite, const std::string& file, TextureResType type) {
    if (file.empty()) return false;
    if (type == TextureResType::PLIST) {
        // Looking the frame up first leaves the sprite as it was when the name is unknown, and
        // lets the caller learn of the failure.
        if (!SpriteFrameCache::getInstance().getSpriteFrameByName(file)) {
            logWarning("Button: no sprite frame \"%s\"", file.c_str());
            return false;
        }
        sprite->setSpriteFrame(file);
    } else {
        if (!TextureCache::getInstance().addImage(file)) return false;  // logged by the cache
        sprite->setTexture(file);
    }
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& file, TextureResType type) {
    // An empty or failing name keeps the earlier normal picture and size. The pressed and disabled
    // loaders differ: there a failure clears the flag, and the state falls back to the normal
    // sprite.
    if (!loadInto(normal_, file, type)) return;
    // Calls the base version because this class's override would run layoutRenderers, which
    // follows anyway.
    if (ignoreSize_) Widget::setContentSize(normal_->getContentSize());
    layoutRenderers();
}

void Button::loadTexturePressed(const std::string& file, TextureResType type) {
    pressedLoaded_ = loadInto(pressed_, file, type);
    layoutRenderers();
}

void Button::loadTextureDisabled(const std::string& file, TextureResType type) {
    disabledLoaded_ = loadInto(disabled_, file, type);
    layoutRenderers();
}

void Button::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    layoutRenderers();
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    if (ignore && normal_ && normal_->getTexture()) Widget::setContentSize(normal_->getContentSize());
    layoutRenderers();
}

void Button::layoutRenderers() {
    // init creates the three sprites together, so a null normal_ means there is nothing to lay out
    // yet.
    if (!normal_) return;
    const Size& s = getContentSize();
    for (Sprite* sp : {normal_, pressed_, disabled_}) {
        sp->setPosition(s.width / 2, s.height / 2);
        // Sprites without a texture are left unstretched; a later load comes back through here and
        // sizes them.
        if (!ignoreSize_ && sp->getTexture()) {
            sp->setStretchToContentSize(true);
            sp->setContentSize(s);
        }
    }
    if (title_) title_->setPosition(s.width / 2, s.height / 2);
    // Re-apply the current look (a picture may have arrived late).
    if (!enabled_ || !bright_)
        onPressStateChangedToDisabled();
    else if (highlighted_)
        onPressStateChangedToPressed();
    else
        onPressStateChangedToNormal();
}

void Button::showOnly(Sprite* sprite) {
    for (Sprite* s : {normal_, pressed_, disabled_}) s->setVisible(s == sprite);
}

void Button::onPressStateChangedToNormal() {
    showOnly(normal_);
    normal_->setScale(1);
}

void Button::onPressStateChangedToPressed() {
    if (pressedLoaded_) {
        showOnly(pressed_);
        // With zoom on and the default zoomScale_ of 0.1 the scale is 1.1. It is set on each
        // press, so a zoom switched off in between does not linger.
        pressed_->setScale(zoomOnPress_ ? 1 + zoomScale_ : 1);
    } else {
        showOnly(normal_);
        normal_->setScale(zoomOnPress_ ? 1 + zoomScale_ : 1);
    }
}

void Button::onPressStateChangedToDisabled() {
    showOnly(disabledLoaded_ ? disabled_ : normal_);
    // normal_ may still carry the zoom from standing in for the pressed picture, so leaving that
    // state must reset it.
    normal_->setScale(1);
}

Label* Button::getTitleRenderer() {
    if (!title_) {
        title_ = Label::createWithTTF("", titleFont_, titleFontSize_);
        addProtectedChild(title_, -1);
        title_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    }
    return title_;
}

void Button::setTitleLabel(Label* label) {
    // Passing null just drops the title; the next call that needs one makes a fresh label through
    // getTitleRenderer.
    if (title_) removeProtectedChild(title_);
    title_ = label;
    if (label) {
        addProtectedChild(label, -1);
        label->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    }
}

void Button::setTitleText(const std::string& text) { getTitleRenderer()->setString(text); }

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleFontName(const std::string& fontFile) {
    // Stored before the label is fetched, so a label created by that call already starts with this
    // font.
    titleFont_ = fontFile;
    Label* l = getTitleRenderer();
    // The length test keeps size() - 4 from wrapping on short names. For "a.fnt" the comparison
    // starts at index 1 and matches, which selects the bitmap font.
    if (fontFile.size() > 4 && fontFile.compare(fontFile.size() - 4, 4, ".fnt") == 0)
        l->setBMFontFilePath(fontFile);
    else
        l->setTTFFontFile(fontFile);
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    getTitleRenderer()->setTTFFontSize(size);
}

void Button::setTitleColor(const Color3B& color) { getTitleRenderer()->setTextColor(Color4B(color, 255)); }

}  // namespace engine
