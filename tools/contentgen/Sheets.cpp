/*
 * Packs named pictures into one texture and describes the result as an XML property list.
 * packSheet first decides a place for every picture from its size alone, then draws them all on
 * one canvas and stores the PNG bytes next to the frame list in a Sheet. sheetPlist turns such a
 * Sheet into text using the header, footer and escape helpers. Picture names tie the steps
 * together, so they have to be unique within a sheet.
 */
#include "tools/contentgen/Sheets.h"

#include "tools/contentgen/Paint.h"

#include <algorithm>
#include <cstdio>

namespace contentgen {

// Empty pixels kept between neighbours and along the border, so that smoothed sampling at a
// frame's edge does not pick up the next picture.
static constexpr int kPad = 2;

// Places pictures on shelves from left to right. Ten pictures of 200 by 200 give a width of 1024,
// five to a shelf, two shelves and a used height of 406, so the sheet is 1024 by 512. An empty
// list gives a blank 256 by 64 sheet without frames.
Sheet packSheet(const std::vector<std::pair<std::string, const Picture*>>& pictures)
{
    // Sorting indices leaves the caller's list untouched.
    std::vector<size_t> order(pictures.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Tallest first, then by name: shelves fill well and ties are stable.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (pictures[a].second->h != pictures[b].second->h)
            return pictures[a].second->h > pictures[b].second->h;
        return pictures[a].first < pictures[b].first;
    });
    long area = 0;
    int widest = 0;
    for (const auto& p : pictures) {
        area += static_cast<long>(p.second->w + kPad) * (p.second->h + kPad);
        widest = std::max(widest, p.second->w + 2 * kPad);
    }
    int width = 256;
    // Doubles the width until a square of that side holds the padded area plus 15 percent for
    // waste, and the widest picture fits with padding on both sides. The second test guarantees
    // that a picture always fits on a fresh shelf.
    while (static_cast<long>(width) * width < area * 1.15 || width < widest)
        width *= 2;

    Sheet sheet;
    int x = kPad, y = kPad, shelf = 0;
    for (size_t i : order) {
        const Picture& p = *pictures[i].second;
        if (x + p.w + kPad > width) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        sheet.frames.push_back(PackedFrame{pictures[i].first, x, y, p.w, p.h});
        x += p.w + kPad;
        // Pictures arrive tallest first, so the first one on a shelf sets its height.
        shelf = std::max(shelf, p.h);
    }
    int height = y + shelf + kPad;
    int h2 = 64;
    while (h2 < height)
        h2 *= 2;
    sheet.w = width;
    sheet.h = h2;

    Canvas canvas(width, h2);
    cairo_t* cr = canvas.cr();
    for (const auto& f : sheet.frames) {
        // Frames are in packing order, so each picture is looked up again by name. Every frame
        // name came from this list, which means p is set before it is used.
        const Picture* p = nullptr;
        for (const auto& q : pictures)
            if (q.first == f.name)
                p = q.second;
        cairo_save(cr);
        cairo_rectangle(cr, f.x, f.y, f.w, f.h);
        // The clip stops a picture that paints past its own size from marking its neighbours, and
        // the restore drops clip, offset and drawing settings before the next one.
        cairo_clip(cr);
        cairo_translate(cr, f.x, f.y);
        p->draw(cr, p->w, p->h);
        cairo_restore(cr);
    }
    sheet.png = canvas.png();
    // Name order makes the written list independent of where the packing put things.
    std::sort(sheet.frames.begin(), sheet.frames.end(),
              [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
    return sheet;
}

// Works byte by byte, so UTF-8 text passes through unchanged.
std::string xmlEscape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Opens the outer dict that plistFooter closes; the two must be used as a pair.
std::string plistHeader()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n";
}

std::string plistFooter() { return "</dict>\n</plist>\n"; }

// Frames are packed whole, so the offset is zero and the source rectangle and source size repeat
// the frame's own size. Names are appended as strings and only integers go through the fixed
// buffer, so a long name cannot be cut short.
std::string sheetPlist(const Sheet& sheet, const std::string& textureName)
{
    std::string s = plistHeader();
    s += "  <key>frames</key>\n  <dict>\n";
    char buf[256];
    for (const auto& f : sheet.frames) {
        s += "    <key>" + xmlEscape(f.name) + "</key>\n    <dict>\n";
        std::snprintf(buf, sizeof buf, "      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>\n", f.x, f.y, f.w, f.h);
        s += buf;
        s += "      <key>offset</key><string>{0,0}</string>\n";
        s += "      <key>rotated</key><false/>\n";
        std::snprintf(buf, sizeof buf, "      <key>sourceColorRect</key><string>{{0,0},{%d,%d}}</string>\n", f.w, f.h);
        s += buf;
        std::snprintf(buf, sizeof buf, "      <key>sourceSize</key><string>{%d,%d}</string>\n", f.w, f.h);
        s += buf;
        s += "    </dict>\n";
    }
    s += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
    s += "    <key>format</key><integer>2</integer>\n";
    s += "    <key>realTextureFileName</key><string>" + xmlEscape(textureName) + "</string>\n";
    std::snprintf(buf, sizeof buf, "    <key>size</key><string>{%d,%d}</string>\n", sheet.w, sheet.h);
    s += buf;
    s += "    <key>textureFileName</key><string>" + xmlEscape(textureName) + "</string>\n";
    s += "  </dict>\n";
    s += plistFooter();
    return s;
}

} // namespace contentgen
