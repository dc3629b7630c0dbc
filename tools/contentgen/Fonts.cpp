// Bitmap fonts (text BMFont) rendered from free TrueType fonts, one per font
// name the game uses, and the TrueType font of the dialog texts.
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/Paint.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace contentgen {

namespace {

// The look of one bitmap font. The path must end in a four-character extension such as ".fnt",
// because renderFont cuts the last four characters to form the page and face names. outlineWidth
// is the visible width outside the letter; size serves both measuring and drawing.
struct FontStyle {
    std::string path;  // the ".fnt" path; the page is the same name with ".png"
    double size;
    Rgb top, bottom, outline;
    double outlineWidth;
    Face face;
};

// One character's measured ink box and its cell on the page. The cell fields stay zero until the
// packing loop in renderFont fills them in; by is negative for ink above the baseline.
struct Glyph {
    int id;
    double bx, by, w, h, advance; // ink box relative to the pen on the baseline (y down)
    int x = 0, y = 0, pw = 0, ph = 0;
};

std::string baseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What a character code is drawn as. The game writes reward counts as
// "*5": in its bitmap fonts '*' is a multiplication sign, as a player reads it.
std::string glyphText(int c)
{
    // Only the drawn shape changes: the glyph keeps id 42, so game text still looks it up as '*'.
    // Measuring and drawing both go through here, which keeps the cell and the picture in
    // agreement.
    if (c == '*')
        return "\xC3\x97"; // U+00D7 MULTIPLICATION SIGN
    return std::string(1, static_cast<char>(c));
}

// Measures the glyphs, packs their cells into rows, draws them on one page, then writes the
// matching text descriptor. Both outputs use the same Glyph records, so a change to the padding or
// packing reaches the picture and the coordinates together.
void renderFont(Output& out, const FontStyle& st)
{
    // Measure every printable ASCII glyph.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    // Text extents need a context but no pixels, so a 1x1 surface is enough; the real page cannot
    // exist before its height is known.
    cairo_t* pc = cairo_create(probe);
    useFont(pc, st.face, st.size);
    cairo_font_extents_t fe;
    cairo_font_extents(pc, &fe);
    std::vector<Glyph> glyphs;
    for (int c = 32; c < 127; ++c) {
        std::string s = glyphText(c);
        cairo_text_extents_t e;
        cairo_text_extents(pc, s.c_str(), &e);
        glyphs.push_back(Glyph{c, e.x_bearing, e.y_bearing, e.width, e.height, e.x_advance});
    }
    cairo_destroy(pc);
    cairo_surface_destroy(probe);

    const double pad = st.outlineWidth + 2;
    const int pageW = 512;
    int x = 1, y = 1, row = 0;
    // Fills rows from left to right with a clear pixel between cells, so filtering does not pick
    // up a neighbour. With x = 480 and pw = 32, 480 + 32 + 1 exceeds 512 and the glyph starts a
    // new row below the tallest cell of the last one.
    for (auto& g : glyphs) {
        g.pw = g.id == 32 ? 0 : static_cast<int>(std::ceil(g.w + 2 * pad));
        g.ph = g.id == 32 ? 0 : static_cast<int>(std::ceil(g.h + 2 * pad));
        if (x + g.pw + 1 > pageW) {
            x = 1;
            y += row + 1;
            row = 0;
        }
        g.x = x;
        g.y = y;
        x += g.pw + 1;
        row = std::max(row, g.ph);
    }
    // Doubles until the last row and its border pixel fit: a need of 200 gives 64, 128, 256.
    int pageH = 64;
    while (pageH < y + row + 1)
        pageH *= 2;

    Canvas page(pageW, pageH);
    cairo_t* cr = page.cr();
    useFont(cr, st.face, st.size);
    for (const auto& g : glyphs) {
        if (g.id == 32)
            continue;
        std::string s = glyphText(g.id);
        // Places the pen so the ink starts exactly pad inside the cell. With y = 1, pad = 6 and by
        // = -30, penY is 37 and the ink top is at 7.
        double penX = g.x + pad - g.bx, penY = g.y + pad - g.by;
        cairo_new_path(cr);
        cairo_move_to(cr, penX, penY);
        cairo_text_path(cr, s.c_str());
        setColour(cr, st.outline);
        // The stroke is centred on the contour and the fill then covers its inner half, so double
        // the width leaves outlineWidth showing. The stroke must come before the fill.
        cairo_set_line_width(cr, st.outlineWidth * 2);
        // Mitred corners could spike out past the padding into the next cell.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        linearFill(cr, 0, g.y + pad, 0, g.y + pad + g.h, st.top, st.bottom);
        cairo_fill_preserve(cr);
        // A thin shine across the upper half of each letter.
        cairo_save(cr);
        // The clip uses up the path kept by the fill. It can only shrink, so without the
        // surrounding save and restore all later glyphs would be cut to this letter.
        cairo_clip(cr);
        cairo_rectangle(cr, g.x, g.y, g.pw, pad + g.h * 0.42);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
        cairo_fill(cr);
        cairo_restore(cr);
    }

    double ascent = std::ceil(fe.ascent);
    int lineHeight = static_cast<int>(std::ceil(fe.ascent + fe.descent + st.outlineWidth));
    int base = static_cast<int>(ascent + st.outlineWidth / 2);
    std::string pageName = baseName(st.path);
    pageName = pageName.substr(0, pageName.size() - 4) + ".png";
    std::string face = baseName(st.path).substr(0, baseName(st.path).size() - 4);
    char buf[512];
    std::string fnt;
    std::snprintf(buf, sizeof buf,
                  "info face=\"%s\" size=%d bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                  "padding=0,0,0,0 spacing=1,1\n",
                  face.c_str(), static_cast<int>(st.size));
    fnt += buf;
    std::snprintf(buf, sizeof buf, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n", lineHeight,
                  base, pageW, pageH);
    fnt += buf;
    fnt += "page id=0 file=\"" + pageName + "\"\n";
    std::snprintf(buf, sizeof buf, "chars count=%zu\n", glyphs.size());
    fnt += buf;
    for (const auto& g : glyphs) {
        // Takes the padding back out, so the ink lands where the font put it. Adding 0.5 before
        // floor rounds negative offsets to the nearest too, where a plain cast would pull them
        // towards zero.
        int xoff = static_cast<int>(std::floor(g.bx - pad + 0.5));
        int yoff = static_cast<int>(std::floor(base + g.by - pad + 0.5));
        // Widens the step by part of the outline: a width of 4 adds 2.4 pixels, so the outlines of
        // neighbours may overlap a little.
        int adv = static_cast<int>(std::lround(g.advance + st.outlineWidth * 0.6));
        std::snprintf(buf, sizeof buf,
                      "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                      g.id, g.x, g.y, g.pw, g.ph, g.id == 32 ? 0 : xoff, g.id == 32 ? 0 : yoff, adv);
        fnt += buf;
    }
    fnt += "kernings count=0\n";
    // Keeps the trailing slash, so the page lands beside its descriptor, which names it without a
    // directory.
    std::string dir = st.path.substr(0, st.path.rfind('/') + 1);
    out.add(st.path, fnt);
    out.add(dir + pageName, page.png());
}

} // namespace

void fontJobs(std::vector<Job>& jobs)
{
    const Rgb ink = rgb(0x3A1E0E);
    const std::vector<FontStyle> fonts = {
        // Score pop-ups, one colour per map section.
        {"fonts/zi.fnt", 46, rgb(0xF0C8FF), rgb(0xA03AE8), rgb(0x3A0A5A), 4, Face::Bold},
        {"fonts/hong.fnt", 46, rgb(0xFFD0C8), rgb(0xE8302E), rgb(0x5A0A0A), 4, Face::Bold},
        {"fonts/lan.fnt", 46, rgb(0xD0ECFF), rgb(0x2A7AE8), rgb(0x0A2A5A), 4, Face::Bold},
        {"fonts/huang.fnt", 46, rgb(0xFFFBC8), rgb(0xF5B012), rgb(0x5A3A05), 4, Face::Bold},
        {"fonts/lv.fnt", 46, rgb(0xE0FFD0), rgb(0x3FB81A), rgb(0x0A3A0A), 4, Face::Bold},
        // Counters and labels.
        {"fonts/fontt.fnt", 48, rgb(0xFFFFFF), rgb(0xFFE27A), ink, 4, Face::Bold},
        {"fonts/fonttt.fnt", 52, rgb(0xFFFFFF), rgb(0xFFD0F0), rgb(0x6A0A38), 5, Face::Bold},
        {"fonts/daoju.fnt", 40, rgb(0xFFFFFF), rgb(0xE0F0FF), rgb(0x0A2A5A), 4, Face::Bold},
        {"fonts/loading.fnt", 48, rgb(0xFFFFFF), rgb(0xBFE8FF), rgb(0x1A2A6A), 4, Face::Bold},
        {"fonts/shoujishu.fnt", 44, rgb(0xFFFFFF), rgb(0xFFF0B0), ink, 4, Face::Bold},
        {"fonts/youxifengshu.fnt", 48, rgb(0xFFF7B0), rgb(0xFFB020), rgb(0x4A1A05), 4, Face::Bold},
        {"CSBs/CommonRecouse/font.fnt", 44, rgb(0xFFFFFF), rgb(0xFFF0D0), ink, 4, Face::Bold},
        {"CSBs/CommonRecouse/fonttt.fnt", 52, rgb(0xFFFFFF), rgb(0xFFE27A), ink, 5, Face::Bold},
    };
    // Each job holds its own copy of the style, since this list is gone by the time the jobs run.
    for (const auto& f : fonts)
        jobs.push_back([f](Output& out) { renderFont(out, f); });
}

void copyJobs(std::vector<Job>& jobs, const Options& options)
{
    std::string xmlDir = options.xmlDir;
    jobs.push_back([xmlDir](Output& out) {
        // "fonts/COCON.OTF": a free TrueType font (a TrueType file is an
        // OpenType font) under the name the game asks for.
        std::ifstream f(fontFile(Face::Rounded), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // A file that cannot be opened also reads as empty, so this one test covers both cases.
        if (bytes.empty()) {
            std::fprintf(stderr, "contentgen: cannot read %s\n", fontFile(Face::Rounded).c_str());
            std::abort();
        }
        out.add("fonts/COCON.OTF", std::move(bytes));
        if (xmlDir.empty())
            return;
        // The level files are design data kept in the source tree.
        std::error_code ec;
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(xmlDir, ec))
            if (e.path().extension() == ".xml")
                names.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting makes the files get added in the same order on
        // each run.
        std::sort(names.begin(), names.end());
        for (const auto& name : names) {
            std::ifstream x(xmlDir + "/" + name, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(x)), std::istreambuf_iterator<char>());
            out.add("xml/" + name, std::move(text));
        }
    });
}

} // namespace contentgen
