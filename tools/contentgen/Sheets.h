#pragma once
// Sprite sheets: pictures packed into one texture with a texture-packer
// property list (format 2, no rotation, no trimming).
#include "tools/contentgen/Art.h"

#include <string>
#include <utility>
#include <vector>

namespace contentgen {

struct PackedFrame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

struct Sheet {
    int w = 0, h = 0;
    std::vector<PackedFrame> frames;
    std::string png;
};

// Packs and draws the named pictures. Frames keep their names; the packing
// depends only on the list, so the sheet is the same on every run.
Sheet packSheet(const std::vector<std::pair<std::string, const Picture*>>& pictures);

// The texture-packer property list of a sheet whose picture is textureName.
std::string sheetPlist(const Sheet& sheet, const std::string& textureName);

// Plist text helpers shared with the particle files.
std::string plistHeader();
std::string plistFooter();
std::string xmlEscape(const std::string& s);

} // namespace contentgen
