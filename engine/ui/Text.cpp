/*
 * Shows text through an inner label and keeps the widget's size equal to the label's. Setters that
 * can alter the label's measurements pass the value on and then call fit, which copies the size
 * back and recentres the label.
 */
#include "engine/ui/Text.h"

namespace engine {

Text* Text::create() {
    return createWith(new Text(), [](Text& t) { return t.init(); });
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return createWith(new Text(), [&](Text& t) {
        if (!t.init()) return false;
        // Goes to the label directly so that one fit at the end covers all three changes.
        t.label_->setTTFFontSize(fontSize);
        t.label_->setTTFFontFile(fontName);
        t.label_->setString(text);
        t.fit();
        return true;
    });
}

bool Text::init() {
    if (!Widget::init()) return false;
    // The other methods use label_ unchecked, so init must succeed before they are called.
    label_ = Label::createWithTTF("", "", 10);
    addProtectedChild(label_, -1);
    fit();
    return true;
}

void Text::fit() {
    Widget::setContentSize(label_->getContentSize());
    // A label of 120x30 is placed at (60, 15).
    label_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    fit();
}

const std::string& Text::getString() const { return label_->getString(); }

void Text::setFontName(const std::string& fontName) {
    label_->setTTFFontFile(fontName);
    fit();
}

void Text::setFontSize(float size) {
    label_->setTTFFontSize(size);
    fit();
}

float Text::getFontSize() const { return label_->getTTFFontSize(); }

// Colour does not affect the size, so no fit is needed.
void Text::setTextColor(const Color4B& color) { label_->setTextColor(color); }

void Text::setTextAreaSize(const Size& size) {
    label_->setDimensions(size.width, size.height);
    fit();
}

void Text::setTextHorizontalAlignment(TextHAlignment h) {
    label_->setHorizontalAlignment(h);
    fit();
}

void Text::setTextVerticalAlignment(TextVAlignment v) {
    label_->setVerticalAlignment(v);
    fit();
}

}  // namespace engine
