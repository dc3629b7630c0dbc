/*
 * Supplies Label with text decoding, two kinds of font and the shared glyph pictures. decodeUtf8
 * turns a string into code points; BMFontData reads a text font description and its page textures,
 * while TTFontData opens a FreeType face at one pixel size. Both are loaded through caches that
 * drop nothing while the program runs, so labels share them. For TrueType text, GlyphAtlas::find
 * rasterises a glyph on first use and packs it into a page in memory. flush then uploads the
 * changed pages, so it must run before those glyphs are drawn.
 */
#include "engine/base/NumberCast.h"
#include "engine/ui/LabelFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

// The lead byte gives the number of continuation bytes, each adding six bits: E2 82 AC starts as
// 2, becomes 0x82 and ends as 0x20AC. A bad or cut-off sequence yields one U+FFFD and decoding
// resumes at the very next byte, so good text after it survives.
std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        size_t extra;
        char32_t cp;
        if (c < 0x80) {
            extra = 0;
            cp = c;
        } else if ((c >> 5) == 6) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c >> 4) == 14) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c >> 3) == 30) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// --- BMFont ---------------------------------------------------------------

namespace {
// The most texture pages one bitmap font may have.
constexpr int kMaxPages = 64;

// key=value pairs of one line; values may be quoted.
std::map<std::string, std::string> fields(const std::string& line) {
    // The tag before the first space is skipped. The line page id=0 file="a b.png" gives id as 0
    // and file as a b.png, the quotes letting a value hold spaces. A repeated key keeps its last
    // value, and the scan stops when no "=" is left.
    std::map<std::string, std::string> out;
    size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = line.substr(i, eq - i);
        size_t v = eq + 1;
        std::string value;
        if (v < line.size() && line[v] == '"') {
            size_t end = line.find('"', v + 1);
            if (end == std::string::npos) end = line.size();
            value = line.substr(v + 1, end - v - 1);
            i = end + 1;
        } else {
            size_t end = line.find(' ', v);
            if (end == std::string::npos) end = line.size();
            value = line.substr(v, end - v);
            i = end;
        }
        out[key] = value;
    }
    return out;
}

float num(const std::map<std::string, std::string>& f, const char* key) {
    auto it = f.find(key);
    return it == f.end() ? 0.f : std::strtof(it->second.c_str(), nullptr);
}

}  // namespace

bool BMFontData::parse(const std::string& text, const std::string& dir, BMFontData& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    std::map<int, std::string> pageFiles;
    bool common = false;
    // Lines may come in any order and unknown tags are passed over; the checks after the loop
    // decide whether enough was found. On failure out may be partly filled, so the caller must
    // discard it.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string tag = line.substr(0, line.find(' '));
        auto f = fields(line);
        if (tag == "common") {
            out.lineHeight_ = num(f, "lineHeight");
            out.base_ = num(f, "base");
            common = true;
        } else if (tag == "page") {
            std::string file = f["file"];
            if (file.empty() || file[0] == '/' || file.find("..") != std::string::npos) {
                error = "bad page file \"" + file + "\"";
                return false;
            }
            int id = toIntOr<int>(num(f, "id"), -1);
            if (id < 0 || id > kMaxPages) {
                error = "bad page id";
                return false;
            }
            pageFiles[id] = dir + file;
        } else if (tag == "char") {
            Char c;
            c.rect = Rect(num(f, "x"), num(f, "y"), num(f, "width"), num(f, "height"));
            c.xOffset = num(f, "xoffset");
            c.yOffset = num(f, "yoffset");
            c.xAdvance = num(f, "xadvance");
            c.page = toIntOr<int>(num(f, "page"), 0);
            out.chars_[toIntOr<char32_t>(num(f, "id"), 0)] = c;
        } else if (tag == "kerning") {
            out.kernings_[{toIntOr<char32_t>(num(f, "first"), 0), toIntOr<char32_t>(num(f, "second"), 0)}] = num(f, "amount");
        }
    }
    if (!common || out.lineHeight_ <= 0) {
        error = "no \"common\" line with a line height";
        return false;
    }
    if (pageFiles.empty()) {
        error = "no page";
        return false;
    }
    int maxPage = pageFiles.rbegin()->first;
    if (maxPage > kMaxPages) {
        error = "too many pages";
        return false;
    }
    // Slots are indexed by page id, so ids 0 and 2 give three slots with the middle one null; page
    // returns that null and relayout makes no quad for it.
    out.pages_.resize(size_t(maxPage) + 1);
    for (auto& [id, path] : pageFiles) {
        if (id < 0) continue;
        Texture2D* t = TextureCache::getInstance().addImage(path);
        if (!t) {
            error = "page \"" + path + "\" cannot be loaded";
            return false;
        }
        out.pages_[size_t(id)] = t;
    }
    return true;
}

// Both outcomes are remembered by path: a good font is shared, and a failed one is logged once and
// gives null from then on without another read.
std::shared_ptr<BMFontData> BMFontData::load(const std::string& fntPath) {
    static std::map<std::string, std::shared_ptr<BMFontData>> cache;
    static std::set<std::string> failed;
    auto it = cache.find(fntPath);
    if (it != cache.end()) return it->second;
    if (failed.count(fntPath)) return nullptr;
    auto text = FileUtils::getInstance().getStringFromFile(fntPath);
    auto font = std::make_shared<BMFontData>();
    // Stands as the reason when the file gives no text; parse replaces it on its own failures.
    std::string error = "no such file";
    auto slash = fntPath.find_last_of('/');
    // Page names are relative to the font file: fonts/a.fnt gives fonts/.
    std::string dir = slash == std::string::npos ? "" : fntPath.substr(0, slash + 1);
    if (!text || !parse(*text, dir, *font, error)) {
        logWarning("Label: cannot use bitmap font \"%s\": %s", fntPath.c_str(), error.c_str());
        failed.insert(fntPath);
        return nullptr;
    }
    cache[fntPath] = font;
    return font;
}

const BMFontData::Char* BMFontData::find(char32_t c) const {
    auto it = chars_.find(c);
    return it == chars_.end() ? nullptr : &it->second;
}

float BMFontData::advance(char32_t c) {
    const Char* ch = find(c);
    return ch ? ch->xAdvance : 0;
}

float BMFontData::kerning(char32_t left, char32_t right) {
    auto it = kernings_.find({left, right});
    return it == kernings_.end() ? 0 : it->second;
}

Texture2D* BMFontData::page(int index) const {
    return index >= 0 && size_t(index) < pages_.size() ? pages_[size_t(index)].get() : nullptr;
}

// --- TrueType -------------------------------------------------------------

namespace {

constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) logWarning("Label: FreeType does not start");
        return l;
    }();
    return lib;
}

std::string resolveFont(const std::string& path) {
    if (!path.empty()) {
        std::string full = FileUtils::getInstance().fullPathForFilename(path);
        if (!full.empty()) return full;
    }
    // Each missing path is warned about once, however many sizes are asked for.
    static std::set<std::string> warned;
    if (!path.empty() && warned.insert(path).second)
        logWarning("Label: no font \"%s\", using DejaVu Sans", path.c_str());
    return kFallbackFont;
}

}  // namespace

std::shared_ptr<TTFontData> TTFontData::load(const std::string& fontPath, float size) {
    static std::map<std::pair<std::string, int>, std::shared_ptr<TTFontData>> cache;
    // Sizes share an entry after rounding: 12.4 uses the one for 12 and 12.5 the one for 13.
    int px = std::max(1, int(std::lround(size)));
    auto key = std::make_pair(fontPath, px);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    if (!library()) return nullptr;
    std::string full = resolveFont(fontPath);
    FT_Face face = nullptr;
    // A file that is found but will not open also falls back; the second attempt is skipped when
    // the first was already the fallback. Failure is not cached, so a later call tries again.
    if (FT_New_Face(library(), full.c_str(), 0, &face) != 0 &&
        (full == kFallbackFont || FT_New_Face(library(), kFallbackFont, 0, &face) != 0)) {
        logWarning("Label: cannot open font \"%s\"", full.c_str());
        return nullptr;
    }
    auto font = std::make_shared<TTFontData>();
    font->face_ = face;
    font->pixelSize_ = px;
    // The size must be set before the metrics are read, as they belong to the face's current size.
    font->select();
    // These metrics are in 64ths of a pixel; the shift drops the fraction, so 1216 becomes 19.
    font->lineHeight_ = float(face->size->metrics.height >> 6);
    font->ascender_ = float(face->size->metrics.ascender >> 6);
    if (font->lineHeight_ <= 0) font->lineHeight_ = float(px);
    cache[key] = font;
    return font;
}

TTFontData::~TTFontData() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

bool TTFontData::select() {
    // Faces are shared by size; each use sets its own.
    return FT_Set_Pixel_Sizes(static_cast<FT_Face>(face_), 0, FT_UInt(pixelSize_)) == 0;
}

float TTFontData::advance(char32_t c) {
    auto it = advances_.find(c);
    if (it != advances_.end()) return it->second;
    auto face = static_cast<FT_Face>(face_);
    float a = 0;
    if (select() && FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0) a = float(face->glyph->advance.x >> 6);
    advances_[c] = a;
    return a;
}

float TTFontData::kerning(char32_t left, char32_t right) {
    auto face = static_cast<FT_Face>(face_);
    if (!FT_HAS_KERNING(face)) return 0;
    select();
    FT_Vector k{};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT, &k);
    return float(k.x >> 6);
}

bool TTFontData::rasterize(char32_t c, Bitmap& out) {
    auto face = static_cast<FT_Face>(face_);
    if (!select() || FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) return false;
    const FT_Bitmap& bm = face->glyph->bitmap;
    out.width = int(bm.width);
    out.height = int(bm.rows);
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    // The face's glyph slot is reused by the next load, so the pixels are copied out. Its rows are
    // pitch bytes apart, which can exceed the width, while alpha is packed without gaps.
    out.alpha.assign(size_t(out.width) * size_t(out.height), 0);
    for (unsigned row = 0; row < bm.rows; ++row)
        for (unsigned col = 0; col < bm.width; ++col)
            out.alpha[row * bm.width + col] = bm.buffer[row * unsigned(std::abs(bm.pitch)) + col];
    return true;
}

// --- glyph atlas ----------------------------------------------------------

GlyphAtlas& GlyphAtlas::getInstance() {
    static GlyphAtlas* atlas = new GlyphAtlas();  // lives for the process
    return *atlas;
}

// Packs glyphs left to right on shelves, in the last page only; earlier pages are not reopened. A
// shelf is as high as its tallest glyph, so one at y 1 with height 20 puts the next at y 22. A
// glyph too big for a page with a one pixel border is refused.
bool GlyphAtlas::place(int w, int h, size_t& page, int& x, int& y) {
    if (w + 2 > kPageSize || h + 2 > kPageSize) return false;
    // The lambda moves to the next shelf before testing the height, since the test needs the new
    // y. It does not run when there is no page yet.
    if (pages_.empty() || [&] {
            Page& p = pages_.back();
            if (p.x + w + 1 > kPageSize) {  // next shelf
                p.x = 1;
                p.y += p.shelfHeight + 1;
                p.shelfHeight = 0;
            }
            return p.y + h + 1 > kPageSize;
        }()) {
        Page p;
        p.rgba.assign(size_t(kPageSize) * kPageSize * 4, 0);
        p.texture = Texture2D::createWithPremultipliedRGBA(kPageSize, kPageSize, p.rgba);
        pages_.push_back(std::move(p));
    }
    Page& p = pages_.back();
    page = pages_.size() - 1;
    x = p.x;
    y = p.y;
    p.x += w + 1;  // a free column between glyphs keeps linear filtering clean
    p.shelfHeight = std::max(p.shelfHeight, h);
    return true;
}

// The font's address is part of the key, so a font must outlive its entries; TTFontData::load
// keeps each one it returns in its cache.
const GlyphAtlas::Entry* GlyphAtlas::find(TTFontData& font, char32_t c) {
    auto key = std::make_tuple(static_cast<const void*>(&font), c);
    if (auto it = entries_.find(key); it != entries_.end()) return &it->second;
    if (empty_.count(key)) return nullptr;
    TTFontData::Bitmap bm;
    size_t page = 0;
    int x = 0, y = 0;
    // place comes last so that a blank or failed glyph takes no room. Such characters go into
    // empty_ and return null at once next time; buildTrueTypeGlyphs still advances its pen for
    // them.
    if (!font.rasterize(c, bm) || bm.width == 0 || bm.height == 0 || !place(bm.width, bm.height, page, x, y)) {
        empty_[key] = true;
        return nullptr;
    }
    Page& p = pages_[page];
    for (int row = 0; row < bm.height; ++row)
        for (int col = 0; col < bm.width; ++col) {
            uint8_t a = bm.alpha[size_t(row * bm.width + col)];
            // Coverage goes into all four channels, which is white with premultiplied alpha, so
            // the vertex colour can tint it.
            std::fill_n(&p.rgba[(size_t(y + row) * kPageSize + size_t(x + col)) * 4], 4, a);
        }
    p.dirty = true;
    Entry e;
    e.page = p.texture.get();
    e.uv = Rect(float(x) / kPageSize, float(y) / kPageSize, float(bm.width) / kPageSize, float(bm.height) / kPageSize);
    e.left = float(bm.left);
    e.top = float(bm.top);
    e.width = float(bm.width);
    e.height = float(bm.height);
    return &(entries_[key] = e);
}

// Several new glyphs on one page cost a single upload of the whole page.
void GlyphAtlas::flush() {
    for (Page& p : pages_)
        if (p.dirty) {
            p.texture->updatePixels(kPageSize, kPageSize, p.rgba);
            p.dirty = false;
        }
}

}  // namespace engine
