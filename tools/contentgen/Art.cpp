/*
 * Keeps pictures as a size and a stored drawing function, so nothing is drawn at registration.
 * art() fills the registry from the art sets, get() finds an entry by name, and renderPng() runs
 * its function on a fresh canvas. A duplicate or unknown name aborts the program.
 */
#include "tools/contentgen/Art.h"

#include "tools/contentgen/Paint.h"

#include <cstdio>
#include <cstdlib>

namespace contentgen {

void Art::add(const std::string& name, int w, int h, DrawFn draw)
{
    if (!pictures_.emplace(name, Picture{w, h, std::move(draw)}).second) {
        std::fprintf(stderr, "contentgen: picture %s is drawn twice\n", name.c_str());
        std::abort();
    }
}

void Art::alias(const std::string& name, const std::string& of)
{
    // The target must already be registered, or get() aborts; an alias therefore comes after the
    // picture it copies.
    Picture p = get(of);
    add(name, p.w, p.h, p.draw);
}

const Picture& Art::get(const std::string& name) const
{
    auto it = pictures_.find(name);
    if (it == pictures_.end()) {
        std::fprintf(stderr, "contentgen: no picture named %s\n", name.c_str());
        std::abort();
    }
    return it->second;
}

const Art& art()
{
    // A function-local static is built on the first call, and concurrent first callers wait for
    // it.
    static const Art built = [] {
        Art a;
        addCellArt(a);
        addHudArt(a);
        addUiArt(a);
        addDialogArt(a);
        addMapArt(a);
        addBackgroundArt(a);
        addEffectArt(a);
        return a;
    }();
    return built;
}

std::string renderPng(const Picture& p)
{
    Canvas c(p.w, p.h);
    p.draw(c.cr(), p.w, p.h);
    return c.png();
}

std::vector<std::string> topLevelPictures()
{
    std::vector<std::string> names;
    // "PopColor1.png" passes this test, while "BG/BG1.png" is dropped for its slash.
    for (const auto& [name, pic] : art().all())
        if (name.find('/') == std::string::npos && name[0] != '#')
            names.push_back(name);
    return names;
}

} // namespace contentgen
