// One picture with every kind of cell, every overlay and the launcher, so the
// art can be judged at a glance.
#include "tools/contentgen/Art.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/Paint.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace contentgen {

namespace {

void place(cairo_t* cr, const std::string& name, double cx, double cy, double size, double rotate = 0)
{
    const Picture& p = art().get(name);
    double s = size / p.w;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rotate * M_PI / 180);
    cairo_scale(cr, s, s);
    cairo_translate(cr, -p.w / 2.0, -p.h / 2.0);
    p.draw(cr, p.w, p.h);
    cairo_restore(cr);
}

void caption(cairo_t* cr, const std::string& s, double cx, double cy)
{
    text(cr, s, cx, cy, 15, rgb(0xFFFFFF), rgb(0x1A2040), 2, Face::Bold);
}

struct Cell {
    std::string label;
    std::vector<std::pair<std::string, double>> layers; // picture, size relative to a cell
    double rotate = 0;
};

} // namespace

std::string contactSheet()
{
    const double D = 800.0 / 12; // one cell on the 800-wide design
    const double pitch = 118;
    std::vector<std::pair<std::string, std::vector<Cell>>> rows;

    std::vector<Cell> colours;
    for (char c = '1'; c <= '6'; ++c)
        colours.push_back({std::string("'") + c + "'", {{std::string("PopColor") + c + ".png", 1}}});
    rows.push_back({"Colour bubbles", colours});

    std::vector<Cell> birds;
    for (char c = 'A'; c <= 'F'; ++c)
        birds.push_back({std::string("bird '") + c + "'", {{"qipao.png", 1}, {std::string("#bird") + static_cast<char>(c - 16), 0.8}}});
    rows.push_back({"Bird bubbles", birds});

    rows.push_back({"Specials", {
        {"bomb 'K'", {{"PopColorK.png", 1}}},
        {"pinecone 'P'", {{"PopColorP.png", 1}}},
        {"vine 'T'", {{"PopColorT.png", 1}}},
        {"firecracker 'b'", {{"PopColorb.png", 1}}},
        {"spirit house 'w'", {{"PopColorw.png", 1}}},
        {"turntable 'R'", {{"PopColorR.png", 1}}},
    }});
    rows.push_back({"More kinds", {
        {"transparent 'N'", {{"PopColorN.png", 1}}},
        {"chameleon 'c'", {{"PopColorc.png", 1}}},
        {"egg 'e'", {{"PopColore.png", 1}}},
        {"stone 's'", {{"PopColors.png", 1}}},
        {"spider 'S'", {{"spider.png", 1.125}}},
        {"aim marker 'M'", {{"miaozhun.png", 1}}},
    }});
    rows.push_back({"Missiles and rockets", {
        {"missile 'G'", {{"qipao.png", 1}, {"mogu.png", 0.8}}, -90},
        {"missile 'H'", {{"qipao.png", 1}, {"mogu.png", 0.8}}, -30},
        {"missile 'g'", {{"qipao.png", 1}, {"mogu.png", 0.8}}, 90},
        {"missile 'h'", {{"qipao.png", 1}, {"mogu.png", 0.8}}, 30},
        {"radial '7'", {{"radial.png", 1}}, 90},
        {"radial '9'", {{"radial.png", 1}}, -30},
    }});
    rows.push_back({"Overlays", {
        {"cloud", {{"PopColor3.png", 1}, {"PopColorL.png", 1.2}}},
        {"ice", {{"PopColor1.png", 1}, {"obs_ice.png", 60.0 / 76 * 1.12}}},
        {"nail", {{"PopColor4.png", 1}, {"obs_nail.png", 36.0 / D}}},
        {"spirit", {{"JL_P2.png", 1}, {"JL_qiu.png", 1}}},
        {"bat", {{"PopColor5.png", 1}, {"bat.png", 1}}},
        {"double 1 on 6", {{"PopColor6.png", 1}, {"s1.png", 1}}},
    }});
    std::vector<Cell> doubles;
    for (char c = '1'; c <= '6'; ++c)
        doubles.push_back({std::string("double ") + c, {{"PopColor2.png", 1}, {std::string("s") + c + ".png", 1}}});
    doubles[1].layers[0].first = "PopColor5.png";
    rows.push_back({"Double layers", doubles});
    rows.push_back({"Boosters", {
        {"colour ball 'Z'", {{"colorBallBg.png", 1.2}, {"colorBall.png", 1}}},
        {"bomb prop '!'", {{"BombBg.png", 1.2}, {"Bomb.png", 1}}},
        {"vine prop 't'", {{"VineBg.png", 1.2}, {"Vine.png", 1}}},
        {"rocket r", {{"baizhur.png", 0.5}}},
        {"rocket y", {{"baozhuy.png", 0.5}}},
        {"rocket b", {{"baozhub.png", 0.5}}},
    }});

    const int width = 6 * 130 + 60;
    const int launcherH = 420;
    const int height = static_cast<int>(70 + rows.size() * (pitch + 24) + launcherH);
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    linearFill(cr, 0, 0, 0, height, rgb(0x3B6FC9), rgb(0x1C2F66));
    cairo_paint(cr);
    text(cr, "Bubble art: every cell, overlay and the launcher", width / 2.0, 32, 24, rgb(0xFFF3B0), rgb(0x1A2040), 3);

    double y = 70;
    for (const auto& [title, cells] : rows) {
        text(cr, title, 100, y + 10, 16, rgb(0xCFE3FF), rgb(0x1A2040), 2);
        for (size_t i = 0; i < cells.size(); ++i) {
            double cx = 65 + 130 * i + 30, cy = y + 24 + pitch / 2 - 14;
            cairo_arc(cr, cx, cy, D * 0.78, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
            cairo_fill(cr);
            for (const auto& [pic, size] : cells[i].layers)
                place(cr, pic, cx, cy, size * D * 76.0 / 76, cells[i].rotate);
            caption(cr, cells[i].label, cx, cy + D * 0.5 + 16);
        }
        y += pitch + 24;
    }

    // The launcher as the player sees it: the aiming dots of the current
    // colour, the current bubble, the next-ball box and the moves button.
    text(cr, "Launcher and aiming dots", 130, y + 10, 16, rgb(0xCFE3FF), rgb(0x1A2040), 2);
    double base = y + launcherH - 30;
    place(cr, "GameBottom.png", width / 2.0, base - 40, width - 40);
    double lx = width / 2.0, ly = base - 170;
    for (int c = 0; c < 6; ++c) {
        std::string dot = std::string("LineBall") + static_cast<char>('1' + c) + ".png";
        for (int k = 1; k <= 4; ++k)
            place(cr, dot, 80 + c * 20 + k * 4, ly - k * 50 + c * 2 - 40, 22);
    }
    for (int k = 1; k <= 5; ++k)
        place(cr, "LineBall3.png", lx + k * 18, ly - k * 48, 22);
    place(cr, "PopColor3.png", lx, ly, D);
    place(cr, "BoxHeader.png", lx + 200, ly + 15, 110);
    place(cr, "NextBallBox.png", lx + 200, ly + 55, 100);
    place(cr, "PopColor1.png", lx + 200, ly + 50, D * 0.8);
    place(cr, "moveNumber.png", lx + 150 - 300, ly + 45, 100);
    place(cr, "changeBallButton.png", lx - 150, ly + 52, 70);
    text(cr, "25", lx - 150, ly + 45, 30, rgb(0xFFFFFF), rgb(0x20305A), 3);
    for (int i = 0; i < 3; ++i) {
        const char* props[3] = {"colorBall.png", "Bomb.png", "Vine.png"};
        double px = width / 2.0 + (i - 1) * 200;
        place(cr, "PropBottom.png", px, base - 40, 100);
        place(cr, props[i], px, base - 45, 70);
    }
    return canvas.png();
}

} // namespace contentgen
