/*
 * Lays out UTF-8 text in lines and draws one textured quad per glyph. Setters that affect geometry
 * end in relayout(), which splits the text, places the lines in node space with y up and sets the
 * content size. Bitmap-font quads are built right there, while TrueType quads wait for draw(),
 * because they depend on the content scale. draw() rebuilds those when the layout or the scale has
 * changed, then applies colour and opacity, so colour changes need no new layout.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/ui/LabelFont.h"

namespace engine {

Label* Label::create() {
    return createWith(new Label(), [](Label& l) {
        if (!l.init()) return false;
        l.setAnchorPoint(Vec2(0.5f, 0.5f));
        return true;
    });
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               float maxLineWidth) {
    // The fields are set directly rather than through the setters, so the text is laid out with
    // them once, when the font is set at the end.
    Label* l = create();
    if (!l) return nullptr;
    l->hAlign_ = hAlignment;
    l->maxLineWidth_ = maxLineWidth;
    l->text_ = text;
    l->setBMFontFilePath(fntFile);
    return l;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* l = create();
    if (!l) return nullptr;
    l->hAlign_ = hAlignment;
    l->vAlign_ = vAlignment;
    l->dimensions_ = dimensions;
    // Must be set before setTTFFontFile(), which loads the font at fontSize_.
    l->fontSize_ = fontSize;
    l->text_ = text;
    l->setTTFFontFile(fontFile);
    return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string&, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // The font name is not used; the empty path goes to TTFontData::load as it is.
    return createWithTTF(text, "", fontSize, dimensions, hAlignment, vAlignment);
}

Label::~Label() = default;

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

// The two paths exclude each other, and isBMFont() goes by the path alone. On a failed load the
// path stays set, font_ becomes null and the layout is left without lines.
bool Label::setBMFontFilePath(const std::string& fntFile) {
    bmFontPath_ = fntFile;
    ttfPath_.clear();
    auto font = BMFontData::load(fntFile);
    font_ = font;
    relayout();
    return font != nullptr;
}

bool Label::setTTFFontFile(const std::string& fontFile) {
    ttfPath_ = fontFile;
    bmFontPath_.clear();
    auto font = TTFontData::load(fontFile, fontSize_);
    font_ = font;
    relayout();
    return font != nullptr;
}

void Label::setTTFFontSize(float size) {
    if (size <= 0 || size == fontSize_) return;
    fontSize_ = size;
    // With a bitmap font the size is only remembered, for a later setTTFFontFile().
    if (!bmFontPath_.empty()) return;
    font_ = TTFontData::load(ttfPath_, fontSize_);
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
    relayout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(std::max(0.f, width), std::max(0.f, height));
    relayout();
}

void Label::setMaxLineWidth(float width) {
    // Takes effect only while dimensions_.width is 0; a box width takes precedence in relayout().
    maxLineWidth_ = std::max(0.f, width);
    relayout();
}

void Label::setLineSpacing(float spacing) {
    lineSpacing_ = spacing;
    relayout();
}

float Label::getLineHeight() const { return font_ ? font_->lineHeight() : 0; }

int Label::getStringNumLines() const { return static_cast<int>(layoutLines_.size()); }

Size Label::getTextSize() const { return textSize_; }

void Label::setContentSize(const Size& size) {
    // A call from outside finds the flag false and changes nothing. relayout() sets the size
    // through Node directly.
    if (settingSize_) Node::setContentSize(size);
}

namespace {

// Kerning counts only between neighbours, so the last character adds just its advance. The glyph
// loops move their pen by the same rule, which keeps alignment in step with what is drawn.
float measure(Label::Font& font, const std::u32string& s) {
    float w = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        w += font.advance(s[i]);
        if (i + 1 < s.size()) w += font.kerning(s[i], s[i + 1]);
    }
    return w;
}

// Breaks one paragraph into lines no wider than limit (0: no limit): at
// spaces where possible, inside a word only when the word alone is too wide.
void wrap(Label::Font& font, const std::u32string& paragraph, float limit, std::vector<std::u32string>& out) {
    // An empty paragraph measures 0 and is kept as an empty line, so blank lines in the text
    // survive.
    if (limit <= 0 || measure(font, paragraph) <= limit) {
        out.push_back(paragraph);
        return;
    }
    std::u32string line;
    size_t i = 0;
    while (i < paragraph.size()) {
        size_t end = paragraph.find(U' ', i);
        if (end == std::u32string::npos) end = paragraph.size();
        std::u32string word = paragraph.substr(i, end - i);
        std::u32string candidate = line.empty() ? word : line + U" " + word;
        if (measure(font, candidate) <= limit) {
            line = candidate;
        } else {
            if (!line.empty()) out.push_back(line);
            line.clear();
            // The word alone may still be too wide: cut it.
            while (!word.empty() && measure(font, word) > limit) {
                // Starts at 1 so that each cut takes at least one character; otherwise a limit
                // narrower than a glyph would loop for ever. With characters 10 wide and a limit
                // of 35, "abcdefgh" gives "abc" and "def", and "gh" begins the next line.
                size_t n = 1;
                while (n < word.size() && measure(font, word.substr(0, n + 1)) <= limit) ++n;
                out.push_back(word.substr(0, n));
                word.erase(0, n);
            }
            line = word;
        }
        i = end + 1;
    }
    if (!line.empty()) out.push_back(line);
}

}  // namespace

void Label::relayout() {
    layoutLines_.clear();
    glyphs_.clear();
    trueTypeGlyphsDirty_ = true;
    textSize_ = Size();
    Size box;
    if (font_) {
        float limit = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
        std::u32string text = decodeUtf8(text_);
        std::vector<std::u32string> lines;
        size_t start = 0;
        for (;;) {
            size_t nl = text.find(U'\n', start);
            std::u32string paragraph = text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
            wrap(*font_, paragraph, limit, lines);
            if (nl == std::u32string::npos) break;
            start = nl + 1;
        }
        // Splitting an empty text still yields one empty line; dropping it makes the text size
        // zero.
        if (text.empty()) lines.clear();
        float lineHeight = font_->lineHeight();
        std::vector<float> widths;
        for (auto& l : lines) {
            widths.push_back(measure(*font_, l));
            textSize_.width = std::max(textSize_.width, widths.back());
        }
        if (!lines.empty())
            textSize_.height = lineHeight * float(lines.size()) + lineSpacing_ * float(lines.size() - 1);
        box = Size(dimensions_.width > 0 ? dimensions_.width : std::ceil(textSize_.width),
                   dimensions_.height > 0 ? dimensions_.height : std::ceil(textSize_.height));
        // The y of the first line's top edge, measured up from the bottom of the box. For a box
        // 100 high and text 40 high it is 100 for TOP, 70 for CENTER and 40 for BOTTOM.
        float top = box.height;
        if (vAlign_ == TextVAlignment::CENTER) top = (box.height + textSize_.height) / 2;
        if (vAlign_ == TextVAlignment::BOTTOM) top = textSize_.height;
        for (size_t i = 0; i < lines.size(); ++i) {
            float x = 0;
            if (hAlign_ == TextHAlignment::CENTER) x = (box.width - widths[i]) / 2;
            if (hAlign_ == TextHAlignment::RIGHT) x = box.width - widths[i];
            // Line positions are rounded to whole points; each line starts lineHeight +
            // lineSpacing_ below the one before.
            layoutLines_.push_back({lines[i], std::round(x), std::round(top - float(i) * (lineHeight + lineSpacing_))});
        }
        if (font_->isBitmap()) {
            auto& bm = static_cast<BMFontData&>(*font_);
            for (const Line& line : layoutLines_) {
                float pen = line.x;
                for (size_t i = 0; i < line.text.size(); ++i) {
                    const BMFontData::Char* c = bm.find(line.text[i]);
                    if (c) {
                        Texture2D* page = bm.page(c->page);
                        // A character with an empty rect gets no quad but still moves the pen.
                        if (page && c->rect.size.width > 0 && c->rect.size.height > 0) {
                            float tw = float(page->getPixelsWide()), th = float(page->getPixelsHigh());
                            // yOffset counts down from the line's top, while a Rect starts at its
                            // lower edge. With top 50, yOffset 3 and height 20 the quad spans y 27
                            // to 47.
                            Rect quad(pen + c->xOffset, line.top - c->yOffset - c->rect.size.height,
                                      c->rect.size.width, c->rect.size.height);
                            Rect uv(c->rect.origin.x / tw, c->rect.origin.y / th, c->rect.size.width / tw,
                                    c->rect.size.height / th);
                            glyphs_.push_back({quad, uv, page});
                        }
                        pen += c->xAdvance;
                    }
                    if (i + 1 < line.text.size()) pen += bm.kerning(line.text[i], line.text[i + 1]);
                }
            }
        }
    } else {
        // Without a font only the requested box remains, and draw() returns early as there are no
        // lines.
        box = dimensions_;
    }
    settingSize_ = true;
    Node::setContentSize(box);
    settingSize_ = false;
}

void Label::buildTrueTypeGlyphs(float scale) {
    trueTypeGlyphsDirty_ = false;
    // Recorded before the early return below, so draw() does not call again until the scale or the
    // layout changes.
    glyphScale_ = scale;
    glyphs_.clear();
    auto* base = dynamic_cast<TTFontData*>(font_.get());
    if (!base) return;
    // Glyphs are rasterised at the frame's pixel density so text stays sharp
    // on a large window; the layout itself stays in points.
    std::shared_ptr<TTFontData> scaled = scale > 1 ? TTFontData::load(ttfPath_, fontSize_ * scale) : nullptr;
    // At scale 1, or if the larger font fails to load, the layout's own font is rasterised and k
    // stays 1.
    TTFontData& raster = scaled ? *scaled : *base;
    float k = scaled ? scale : 1;
    GlyphAtlas& atlas = GlyphAtlas::getInstance();
    for (const Line& line : layoutLines_) {
        float pen = line.x;
        float baseline = line.top - base->ascender();
        for (size_t i = 0; i < line.text.size(); ++i) {
            if (const GlyphAtlas::Entry* e = atlas.find(raster, line.text[i])) {
                // Dividing by k turns raster pixels back into points: at scale 2 a glyph 24 pixels
                // wide covers 12.
                Rect quad(pen + e->left / k, baseline + (e->top - e->height) / k, e->width / k, e->height / k);
                glyphs_.push_back({quad, e->uv, e->page});
            }
            // Advances come from the base font, not the scaled one, so glyphs stay within the
            // widths relayout() measured.
            pen += base->advance(line.text[i]);
            if (i + 1 < line.text.size()) pen += base->kerning(line.text[i], line.text[i + 1]);
        }
    }
}

void Label::draw(Renderer& renderer, const Mat4& transform) {
    if (!font_ || layoutLines_.empty()) return;
    Color3B tint = getDisplayedColor();
    // Channels multiply as fractions of 255, rounded down: 200 with 128 gives 100.
    Color3B color(uint8_t(tint.r * textColor_.r / 255), uint8_t(tint.g * textColor_.g / 255),
                  uint8_t(tint.b * textColor_.b / 255));
    auto opacity = uint8_t(getDisplayedOpacity() * textColor_.a / 255);
    if (opacity == 0) return;
    Vertex quad[4];  // the colour is the same for every glyph
    for (Vertex& v : quad) setVertexColor(v, color, opacity);
    auto emit = [&](Texture2D* texture, const Rect& q, const Rect& uv) {
        // uv rect has y down: its top is origin.y.
        quad[0].u = quad[2].u = uv.getMinX();
        quad[1].u = quad[3].u = uv.getMaxX();
        quad[0].v = quad[1].v = uv.getMaxY();
        quad[2].v = quad[3].v = uv.getMinY();
        placeQuad(transform, q.getMinX(), q.getMinY(), q.getMaxX(), q.getMaxY(), quad);
        renderer.drawQuad(texture, nullptr, BlendMode::Alpha, quad);
    };
    if (!font_->isBitmap()) {
        if (renderer.isNull()) return;  // nothing to see: skip the rasterising
        // Never below 1, so a small window still uses glyphs at the full font size.
        float scale = std::max(1.f, Director::getInstance().getContentScale());
        if (trueTypeGlyphsDirty_ || scale != glyphScale_) buildTrueTypeGlyphs(scale);
        // Runs after the rebuild, which looks glyphs up in the atlas, and before the first quad
        // uses its pages.
        GlyphAtlas::getInstance().flush();
    }
    for (const Glyph& g : glyphs_) emit(g.page, g.quad, g.uv);
}

}  // namespace engine
