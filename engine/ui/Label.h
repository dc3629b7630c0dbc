#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

/// Text drawn with a bitmap font (the text BMFont ".fnt" format with its
/// page pictures) or with a TrueType/OpenType font through FreeType.
/// Anchor (0.5, 0.5). The content size is the box given by setDimensions
/// or, without one, the size of the laid-out text. Lines break at "\n" and,
/// when a width is set, at spaces (or anywhere in a word too long for a
/// line). A missing font logs once and draws nothing; the text is kept.
class Label : public Node {
public:
    ENGINE_NODE_TYPE(Label)
    static Label* create();
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT,
                                   float maxLineWidth = 0);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = {},
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    /// A TrueType label in the system's sans font (DejaVu Sans).
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = {},
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    Label() { setDrawnAsEffect(true); }
    ~Label() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return bmFontPath_; }
    bool setTTFFontFile(const std::string& fontFile);
    const std::string& getTTFFontFile() const { return ttfPath_; }
    void setTTFFontSize(float size);
    float getTTFFontSize() const { return fontSize_; }
    bool isBMFont() const { return !bmFontPath_.empty(); }

    /// Colour of the glyphs, multiplied with the node's colour and opacity.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void setAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, vAlign_); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(hAlign_, v); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    /// The text box; 0 means "as wide/high as the text". A set width breaks
    /// lines; a set height keeps the box and places text by the vertical
    /// alignment.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    /// Extra space between lines, in points.
    void setLineSpacing(float spacing);
    float getLineHeight() const;
    int getStringNumLines() const;
    /// The laid-out size of the text without the box.
    Size getTextSize() const;

    /// The content size follows the text and the box; a size given from
    /// outside (a layout file) is ignored so text never wraps by accident.
    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const Mat4& transform) override;

    class Font;

private:
    std::string text_;
    std::string bmFontPath_, ttfPath_;
    float fontSize_ = 12;
    Color4B textColor_{255, 255, 255, 255};
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Size dimensions_;
    float maxLineWidth_ = 0;
    float lineSpacing_ = 0;
    std::shared_ptr<Font> font_;

    // Layout result, in node space: the lines with their left x and top y,
    // and one quad per glyph (TrueType glyphs come from the shared glyph
    // atlas, made at the first draw at the frame's pixel density).
    struct Line { std::u32string text; float x = 0, top = 0; };
    struct Glyph { Rect quad; Rect uv; Texture2D* page; };
    std::vector<Line> layoutLines_;
    std::vector<Glyph> glyphs_;
    Size textSize_;
    bool trueTypeGlyphsDirty_ = true;
    float glyphScale_ = 0;
    bool settingSize_ = false;
    std::vector<Vertex> scratch_;
    std::vector<uint16_t> scratchIndices_;
    void relayout();
    void buildTrueTypeGlyphs(float scale);
};

}  // namespace engine
