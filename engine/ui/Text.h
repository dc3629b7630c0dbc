#pragma once

#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"

namespace engine {

/// A TrueType text as a widget (the font is a file path, or a system font
/// name when no such file exists). Anchor (0.5, 0.5); the content size
/// follows the text, or the text area when one is set.
class Text : public Widget {
public:
    ENGINE_NODE_TYPE(Text)
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontName(const std::string& fontName);
    void setFontSize(float size);
    float getFontSize() const;
    void setTextColor(const Color4B& color);
    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(TextHAlignment h);
    void setTextVerticalAlignment(TextVAlignment v);
    Label* getVirtualRenderer() const { return label_; }

private:
    Label* label_ = nullptr;  // protected child
    void fit();
};

}  // namespace engine
