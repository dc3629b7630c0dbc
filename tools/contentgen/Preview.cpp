// Draws a layout's node tree as the game would show it at rest (no timeline),
// so a dialog can be looked at without running the game.
#include "tools/contentgen/Art.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/Layout.h"
#include "tools/contentgen/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace contentgen {

namespace {

// Reads an optional number: a missing member or one of another kind gives the default d.
double num(const J* j, double d) { return j && j->kind() == J::Kind::Number ? j->number() : d; }

// Reads a pair, or one number for both values, so a scale of 0.5 sets x and y alike. Anything else
// leaves a and b untouched, which is why callers set their defaults first.
void pairOf(const J* j, double& a, double& b)
{
    if (j && j->kind() == J::Kind::Array && j->items().size() >= 2) {
        a = j->items()[0].number();
        b = j->items()[1].number();
    } else if (j && j->kind() == J::Kind::Number) {
        a = b = j->number();
    }
}

// Returns null when the node has no such reference, the reference has no file, or the art does not
// know that name; drawNode then keeps the node's own size and draws no picture.
const Picture* picture(const J& node, const char* key)
{
    const J* ref = node.get(key);
    const J* file = ref ? ref->get("file") : nullptr;
    if (!file || !art().has(file->string()))
        return nullptr;
    return &art().get(file->string());
}

// Draws one node and then its children, in a y-up coordinate system set up by previewLayout. An
// invisible node returns before its children, so the whole subtree disappears. Every node must
// have a "type".
void drawNode(cairo_t* cr, const J& n, double parentAlpha)
{
    const J* vis = n.get("visible");
    if (vis && !vis->boolean())
        return;
    std::string type = n.get("type")->string();
    double x = 0, y = 0, sx = 1, sy = 1, w = 0, h = 0;
    pairOf(n.get("position"), x, y);
    pairOf(n.get("scale"), sx, sy);
    pairOf(n.get("size"), w, h);
    double ax = 0, ay = 0;
    // These types are placed by their centre and the others by their lower left corner, unless the
    // node gives its own anchor.
    if (type == "Sprite" || type == "Button" || type == "ImageView" || type == "Text" || type == "TextBMFont" ||
        type == "LoadingBar" || type == "Armature" || type == "Particle")
        ax = ay = 0.5;
    pairOf(n.get("anchor"), ax, ay);
    double alpha = parentAlpha * num(n.get("opacity"), 255) / 255.0;
    const Picture* pic = picture(n, type == "Button" ? "normal" : "image");
    // The picture's own size replaces the node's "size", and the anchor shift below relies on it.
    if (pic) {
        w = pic->w;
        h = pic->h;
    }
    std::string textValue;
    double fontSize = num(n.get("fontSize"), 20);
    if (type == "Text" || type == "TextBMFont") {
        textValue = n.get("text") ? n.get("text")->string() : "";
        if (type == "TextBMFont")
            fontSize = 46;
        double aw = 0, ah = 0;
        pairOf(n.get("areaSize"), aw, ah);
        // An area size of zero means the box fits the text: at font size 20 the height becomes 24.
        w = aw > 0 ? aw : textWidth(textValue, fontSize);
        h = ah > 0 ? ah : fontSize * 1.2;
    }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Positive rotation in the layout is clockwise. With y up, cairo turns the other way, hence
    // the minus sign.
    cairo_rotate(cr, -num(n.get("rotation"), 0) * M_PI / 180);
    cairo_scale(cr, sx, sy);
    // The anchor shift comes last, so it is measured in the node's unscaled units and the node
    // turns and scales about its anchor. A centred 100 by 40 picture moves by -50 and -20.
    cairo_translate(cr, -ax * w, -ay * h);
    if (type == "Panel" && n.get("bgColor")) {
        const auto& c = n.get("bgColor")->items();
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_set_source_rgba(cr, c[0].number() / 255, c[1].number() / 255, c[2].number() / 255,
                              alpha * num(n.get("bgOpacity"), 255) / 255);
        cairo_fill(cr);
    }
    if (pic) {
        // Pictures are drawn y down; the layout is y up.
        cairo_save(cr);
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
        // The picture is drawn into a group and painted once with alpha; fading each of its shapes
        // separately would let the lower ones show through.
        cairo_push_group(cr);
        pic->draw(cr, pic->w, pic->h);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
    if (!textValue.empty()) {
        cairo_save(cr);
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
        Rgb fill = rgb(0x6E3C1E);
        if (const J* c = n.get("color"))
            fill = Rgb{c->items()[0].number() / 255, c->items()[1].number() / 255, c->items()[2].number() / 255, alpha};
        if (type == "TextBMFont")
            text(cr, textValue, w / 2, h / 2, fontSize, rgb(0xFFFFFF, alpha), rgb(0x3A1E0E, alpha), 3);
        else {
            // Break the text to the width of its box, as the engine does.
            std::vector<std::string> lines{""};
            std::string word;
            // Adds the pending word to the last line, or starts a new line if it would be too
            // wide. An empty line takes the word whatever its width, so an overlong word is never
            // split.
            auto flush = [&] {
                if (word.empty())
                    return;
                std::string next = lines.back().empty() ? word : lines.back() + " " + word;
                if (textWidth(next, fontSize, Face::Rounded) > w && !lines.back().empty())
                    lines.push_back(word);
                else
                    lines.back() = next;
                word.clear();
            };
            // The added space flushes the last word. Repeated spaces collapse, since flush ignores
            // an empty word, while each newline opens a line of its own.
            for (char ch : textValue + " ") {
                if (ch == ' ' || ch == '\n') {
                    flush();
                    if (ch == '\n')
                        lines.push_back("");
                } else {
                    word += ch;
                }
            }
            // Centres the block of lines: three lines at font size 20 are 24 apart, at h / 2 - 24,
            // h / 2 and h / 2 + 24.
            double lh = fontSize * 1.2, top = h / 2 - lh * (lines.size() - 1) / 2;
            for (size_t i = 0; i < lines.size(); ++i)
                text(cr, lines[i], w / 2, top + i * lh, fontSize, fill, rgb(0xFFFFFF, 0), 0, Face::Rounded);
        }
        cairo_restore(cr);
    }
    if (const J* title = n.get("title")) {
        cairo_save(cr);
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
        double ts = num(title->get("fontSize"), 20);
        text(cr, title->get("text")->string(), w / 2, h / 2 - 4, ts, rgb(0xFFFFFF, alpha), rgb(0x000000, 0.35 * alpha), ts * 0.06,
             Face::Rounded);
        cairo_restore(cr);
    }
    // Animated types have no picture at rest, so a dashed circle marks their place.
    if (type == "Armature" || type == "Skeleton" || type == "Particle") {
        cairo_arc(cr, w / 2, h / 2, 30, 0, 2 * M_PI);
        double dash[] = {6, 4};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_source_rgba(cr, 1, 0.3, 0.8, alpha);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The dash is cleared here because the children are drawn before the restore and would
        // inherit it.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    // Children inherit the transform after the anchor shift, so their positions count from this
    // node's lower left corner. Opacity multiplies: 128 inside 128 leaves about a quarter.
    if (const J* kids = n.get("children"))
        for (const auto& k : kids->items())
            drawNode(cr, k, alpha);
    cairo_restore(cr);
}

} // namespace

// Builds all layouts, draws the one whose path matches exactly and returns it as PNG bytes. An
// unknown path prints a message and returns an empty string, which previewLayouts takes as
// failure.
std::string previewLayout(const std::string& path, const std::string& background)
{
    std::vector<Layout> all;
    levelLayouts(all);
    guideLayouts(all);
    mapLayouts(all);
    dialogLayouts(all);
    for (const auto& l : all) {
        if (l.path != path)
            continue;
        J root = l.root.json();
        double w = 800, h = 1280;
        pairOf(root.get("size"), w, h);
        // A root with little or no size gets a 400 by 400 canvas, and its origin is moved inwards
        // below so that content around it stays in view.
        if (w < 100 || h < 100) {
            w = 400;
            h = 400;
        }
        Canvas c(static_cast<int>(w), static_cast<int>(h));
        cairo_t* cr = c.cr();
        if (!background.empty() && art().has(background)) {
            const Picture& bg = art().get(background);
            cairo_save(cr);
            // Doubling the height and shifting by half of it shows the lower half of the
            // background: of 2000 rows, 1000 to 2000 fill the canvas. The dark veil then sets the
            // dialog off.
            cairo_scale(cr, w / bg.w, h / bg.h * 2);
            cairo_translate(cr, 0, -bg.h / 2.0);
            bg.draw(cr, bg.w, bg.h);
            cairo_restore(cr);
            cairo_set_source_rgba(cr, 0.02, 0.02, 0.1, 0.62);
            cairo_paint(cr);
        } else {
            cairo_set_source_rgb(cr, 0.3, 0.35, 0.45);
            cairo_paint(cr);
        }
        // From here on y points up from the bottom edge, as drawNode expects.
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
        if (w == 400 && h == 400)
            cairo_translate(cr, 200, 120);
        drawNode(cr, root, 1.0);
        return c.png();
    }
    std::fprintf(stderr, "contentgen: no layout %s\n", path.c_str());
    return "";
}

// Feeds cairo's PNG reader from a string. The closure holds the string and the offset reached so
// far; a request past the end fails without moving the offset.
static cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length)
{
    auto* src = static_cast<std::pair<const std::string*, size_t>*>(closure);
    if (src->second + length > src->first->size())
        return CAIRO_STATUS_READ_ERROR;
    std::copy(src->first->begin() + static_cast<long>(src->second),
              src->first->begin() + static_cast<long>(src->second + length), data);
    src->second += length;
    return CAIRO_STATUS_SUCCESS;
}

// Takes layout paths separated by commas. One path gives its full-size preview, several give a row
// of cells 400 by 640, and a single failing path makes the whole result empty.
std::string previewLayouts(const std::string& paths, const std::string& background)
{
    std::vector<std::string> list;
    size_t start = 0;
    // Allowing start to equal the size means that a trailing comma yields an empty last path.
    while (start <= paths.size()) {
        size_t comma = paths.find(',', start);
        list.push_back(paths.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (list.size() == 1)
        return previewLayout(list[0], background);
    Canvas sheet(static_cast<int>(list.size()) * 400, 640);
    for (size_t i = 0; i < list.size(); ++i) {
        std::string png = previewLayout(list[i], background);
        if (png.empty())
            return "";
        std::pair<const std::string*, size_t> src{&png, 0};
        cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readBytes, &src);
        double sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
        // The smaller ratio keeps the proportions: 800 by 1280 scales by 0.5 and fills its cell,
        // while 400 by 400 keeps its size at the top.
        double k = std::min(400 / sw, 640 / sh);
        cairo_save(sheet.cr());
        cairo_translate(sheet.cr(), i * 400.0, 0);
        cairo_scale(sheet.cr(), k, k);
        cairo_set_source_surface(sheet.cr(), s, 0, 0);
        cairo_paint(sheet.cr());
        cairo_restore(sheet.cr());
        // The restore above has dropped the sheet's hold on this surface as its source, so it can
        // be released before the next round.
        cairo_surface_destroy(s);
    }
    return sheet.png();
}

} // namespace contentgen
