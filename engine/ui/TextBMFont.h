#pragma once

#include <string>

#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"

namespace engine {

/// A bitmap-font text as a widget. Anchor (0.5, 0.5); the content size
/// follows the text.
class TextBMFont : public Widget {
public:
    ENGINE_NODE_TYPE(TextBMFont)
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    void setFntFile(const std::string& fntFile);
    void setString(const std::string& text);
    const std::string& getString() const;
    Label* getVirtualRenderer() const { return label_; }

private:
    Label* label_ = nullptr;  // protected child
    void fit();
};

}  // namespace engine
