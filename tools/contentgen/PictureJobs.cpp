// Picture files and the five level sprite sheets.
#include "tools/contentgen/Art.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/Sheets.h"

#include <set>

namespace contentgen {

void pictureJobs(std::vector<Job>& jobs)
{
    // Every picture that is not an internal part is also a file: those with
    // a folder at their path, bare names at the top of the tree.
    std::vector<std::string> names;
    for (const auto& [name, pic] : art().all())
        if (name[0] != '#')
            names.push_back(name);
    // Big pictures get a job each; small ones go in batches of 16.
    std::vector<std::string> batch;
    auto flush = [&] {
        if (batch.empty())
            return;
        jobs.push_back([b = batch](Output& out) {
            for (const auto& n : b)
                out.add(n, renderPng(art().get(n)));
        });
        batch.clear();
    };
    for (const auto& n : names) {
        const Picture& p = art().get(n);
        if (static_cast<long>(p.w) * p.h > 300000) {
            jobs.push_back([n](Output& out) { out.add(n, renderPng(art().get(n))); });
            continue;
        }
        batch.push_back(n);
        if (batch.size() >= 16)
            flush();
    }
    flush();
}

// Which sheet holds a bare-named frame. The level loading scene loads all
// five; the map's dialogs load "GameUI" on their own, so every frame they
// use lives there.
static std::string sheetOf(const std::string& n)
{
    auto starts = [&](const char* p) { return n.rfind(p, 0) == 0; };
    if (starts("LineBall"))
        return "LineBall";
    if (starts("PopColor") || starts("JL_") || starts("obs_") || n == "qipao.png" || n == "mogu.png" ||
        n == "radial.png" || n == "spider.png" || n == "miaozhun.png" || n == "bat.png" ||
        n == "BombBg.png" || n == "VineBg.png" || n == "colorBallBg.png" || starts("baizhu") || starts("baozhu") ||
        (n.size() == 6 && n[0] == 's' && n[1] >= '0' && n[1] <= '9'))
        return "CellSprite";
    if (n == "good.png" || n == "nice.png" || n == "wonderfull.png" || starts("TempX") || starts("Youdidnt") ||
        n == "Release-Birds.png" || n == "releasebirds.png" || n == "add3Ball.png")
        return "gameWord";
    if (n == "water.png" || n == "ScoreStar.png" || n == "shadom.png" || n == "Ding.png" || n == "cilppp.png" ||
        n == "Null.png")
        return "Effects";
    return "GameUI";
}

void sheetJobs(std::vector<Job>& jobs)
{
    for (const char* sheet : {"CellSprite", "gameWord", "LineBall", "GameUI", "Effects"}) {
        std::string s = sheet;
        jobs.push_back([s](Output& out) {
            std::vector<std::pair<std::string, const Picture*>> pics;
            for (const auto& n : topLevelPictures()) {
                // Full-screen pictures (the logo, the shop's backdrop) are
                // only ever loaded as files; they would waste a sheet.
                const Picture& p = art().get(n);
                if (static_cast<long>(p.w) * p.h > 200000)
                    continue;
                if (sheetOf(n) == s)
                    pics.emplace_back(n, &p);
            }
            Sheet sh = packSheet(pics);
            out.add(s + ".png", sh.png);
            out.add(s + ".plist", sheetPlist(sh, s + ".png"));
        });
    }
}

} // namespace contentgen
