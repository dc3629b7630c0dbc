#pragma once

// Fonts behind Label; private to the engine.

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/ui/Label.h"

namespace engine {

class Texture2D;

/// What layout needs of a font, in points (y down from the line's top).
class Label::Font {
public:
    virtual ~Font() = default;
    virtual float lineHeight() const = 0;
    /// Pen advance of a character; 0 when the font lacks it.
    virtual float advance(char32_t c) = 0;
    virtual float kerning(char32_t left, char32_t right) = 0;
    virtual bool isBitmap() const = 0;
};

/// A text BMFont: its "common", "page", "char" and "kerning" lines.
class BMFontData : public Label::Font {
public:
    struct Char {
        Rect rect;  // in the page, pixels, y down
        float xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };
    /// Cached by path; nullptr with a log line when missing or malformed.
    static std::shared_ptr<BMFontData> load(const std::string& fntPath);

    float lineHeight() const override { return lineHeight_; }
    float advance(char32_t c) override;
    float kerning(char32_t left, char32_t right) override;
    bool isBitmap() const override { return true; }
    const Char* find(char32_t c) const;
    Texture2D* page(int index) const;

private:
    float lineHeight_ = 0, base_ = 0;
    std::map<char32_t, Char> chars_;
    std::map<std::pair<char32_t, char32_t>, float> kernings_;
    std::vector<RefPtr<Texture2D>> pages_;

public:
    /// Reads the text of a .fnt file; pages are loaded from dir. False with
    /// a reason when the file is malformed.
    static bool parse(const std::string& text, const std::string& dir, BMFontData& out, std::string& error);
};

/// A TrueType/OpenType face at one pixel size, through FreeType.
class TTFontData : public Label::Font {
public:
    /// Cached by path and size. A missing file falls back to DejaVu Sans
    /// (one log line per path); nullptr when no face can be opened at all.
    static std::shared_ptr<TTFontData> load(const std::string& fontPath, float size);
    ~TTFontData() override;

    float lineHeight() const override { return lineHeight_; }
    float ascender() const { return ascender_; }
    float advance(char32_t c) override;
    float kerning(char32_t left, char32_t right) override;
    bool isBitmap() const override { return false; }
    /// A glyph's coverage bitmap (rows top first) and where it sits from
    /// the pen: left of the pen by `left`, its top `top` above the baseline.
    struct Bitmap { int width = 0, height = 0, left = 0, top = 0; std::vector<uint8_t> alpha; };
    bool rasterize(char32_t c, Bitmap& out);
    int pixelSize() const { return pixelSize_; }

private:
    void* face_ = nullptr;  // FT_Face
    int pixelSize_ = 12;
    float lineHeight_ = 0, ascender_ = 0;
    std::map<char32_t, float> advances_;
    bool select();
};

/// Glyphs of TrueType labels, rasterised once and packed into shared
/// pages, so TrueType labels batch like bitmap-font ones.
class GlyphAtlas {
public:
    static GlyphAtlas& getInstance();
    struct Entry {
        Texture2D* page = nullptr;
        Rect uv;                  // in the page, 0..1, y down
        float left = 0, top = 0;  // pixels from the pen and above the baseline
        float width = 0, height = 0;
    };
    /// nullptr when the glyph has no pixels (a space) or cannot be made.
    const Entry* find(TTFontData& font, char32_t c);
    /// Hands pages that got new glyphs to their textures.
    void flush();

private:
    static constexpr int kPageSize = 512;
    struct Page {
        RefPtr<Texture2D> texture;
        std::vector<uint8_t> rgba;
        int x = 1, y = 1, shelfHeight = 0;
        bool dirty = false;
    };
    std::vector<Page> pages_;
    std::map<std::tuple<const void*, char32_t>, Entry> entries_;
    std::map<std::tuple<const void*, char32_t>, bool> empty_;
    bool place(int w, int h, size_t& page, int& x, int& y);
};

/// UTF-8 to code points; bad bytes become U+FFFD.
std::u32string decodeUtf8(const std::string& text);

}  // namespace engine
