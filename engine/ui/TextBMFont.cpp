/*
 * Wraps a bitmap-font label in a widget whose content size is copied from the label by fit after
 * each change of font or string.
 */
#include "engine/ui/TextBMFont.h"

namespace engine {

TextBMFont* TextBMFont::create() {
    return createWith(new TextBMFont(), [](TextBMFont& t) { return t.init(); });
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    return createWith(new TextBMFont(), [&](TextBMFont& t) {
        if (!t.init()) return false;
        // Set on the label directly, since setFntFile calls fit once both text and font are in
        // place.
        t.label_->setString(text);
        t.setFntFile(fntFile);
        return true;
    });
}

bool TextBMFont::init() {
    if (!Widget::init()) return false;
    label_ = Label::create();
    addProtectedChild(label_, -1);
    fit();
    return true;
}

// Must run after label_ exists and whenever its size may have changed, or the widget would keep a
// stale size and an off-centre label.
void TextBMFont::fit() {
    Widget::setContentSize(label_->getContentSize());
    label_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    label_->setBMFontFilePath(fntFile);
    fit();
}

void TextBMFont::setString(const std::string& text) {
    label_->setString(text);
    fit();
}

const std::string& TextBMFont::getString() const { return label_->getString(); }

}  // namespace engine
