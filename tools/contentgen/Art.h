#pragma once
// The registry of every picture the generator can draw, by the name the game
// asks for: a file path ("BG/BG1.png", "CSBs/LevelButtons/heart.png") or a
// sprite-frame name ("PopColor1.png"). A picture is a size and a function
// that draws it; files, sprite sheets and the contact sheet all draw from
// here, so one name always looks the same wherever it is shown.
#include <cairo.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace contentgen {

using DrawFn = std::function<void(cairo_t*, double w, double h)>;

struct Picture {
    int w = 0;
    int h = 0;
    DrawFn draw;
};

class Art {
public:
    void add(const std::string& name, int w, int h, DrawFn draw);
    // Same drawing under another name.
    void alias(const std::string& name, const std::string& of);
    bool has(const std::string& name) const { return pictures_.count(name) != 0; }
    const Picture& get(const std::string& name) const;
    const std::map<std::string, Picture>& all() const { return pictures_; }

private:
    std::map<std::string, Picture> pictures_;
};

// Built once, before any job runs; read-only afterwards.
const Art& art();

std::string renderPng(const Picture& p);

// The art sets, one per source file.
void addCellArt(Art& a);
void addHudArt(Art& a);
void addUiArt(Art& a);
void addDialogArt(Art& a);
void addMapArt(Art& a);
void addBackgroundArt(Art& a);
void addEffectArt(Art& a);

// Bare picture names the game reads as files at the top of the tree as well as
// sprite frames (it preloads some of them as textures).
std::vector<std::string> topLevelPictures();

} // namespace contentgen
