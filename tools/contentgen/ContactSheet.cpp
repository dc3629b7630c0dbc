// One picture with every kind of cell, every overlay and the launcher, so the
// art can be judged at a glance.
#include "tools/contentgen/Art.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/Paint.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace contentgen {

namespace {

// Paints one picture centred on (cx, cy), in canvas pixels with y down. Cairo applies the last
// transform first, so the picture is moved to have its middle at the origin, then scaled, turned
// and moved into place; in another order it would swing round its corner. Only the width is fitted
// to size, so the height keeps the picture's proportions. A positive angle in degrees turns
// clockwise.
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

// Layers are painted in list order, so the first lies at the bottom. The one angle goes to every
// layer, and cells that leave it out get 0.
struct Cell {
    std::string label;
    // Size 1 is one cell's width, about 66.7 pixels, so 0.8 gives a picture 53.3 wide.
    std::vector<std::pair<std::string, double>> layers; // picture, size relative to a cell
    double rotate = 0;
};


// Design coordinates (y up) of an 800 x 1280 screen onto the canvas.
void at(cairo_t* cr, const std::string& name, double x, double y, double sx, double sy = -1, double rotate = 0)
{
    // Unlike place(), the sizes here are factors on the picture's own pixels, not a target width.
    const Picture& p = art().get(name);
    // A negative sy means "same as sx", so this function cannot be used to mirror a picture
    // vertically.
    if (sy < 0)
        sy = sx;
    cairo_save(cr);
    // Design y grows upwards and canvas y downwards: y = 1180 lands 100 below the top. The 1280
    // must equal H in mockLevel().
    cairo_translate(cr, x, 1280 - y);
    cairo_rotate(cr, rotate * M_PI / 180);
    cairo_scale(cr, sx, sy);
    cairo_translate(cr, -p.w / 2.0, -p.h / 2.0);
    p.draw(cr, p.w, p.h);
    cairo_restore(cr);
}

// Paints from back to front in design units. It sets a clip on the context and leaves it there, so
// the caller has to wrap the call in cairo_save and cairo_restore.
void mockLevel(cairo_t* cr)
{
    // Twelve bubbles span the width, so D is 66.67 and R is 33.33.
    const double W = 800, H = 1280, D = W / 12, R = D / 2;
    // The background is painted twice as high as the screen; the clip cuts off the half that
    // sticks out above.
    cairo_rectangle(cr, 0, 0, W, H);
    cairo_clip(cr);
    // The lower half of the level background is what stays behind the board.
    const Picture& bg = art().get("BG/BG1.png");
    cairo_save(cr);
    // Stretches the whole picture to 800 x 2560. The shift that follows is in picture units, so
    // half the picture's height moves it up by 1280 and its lower half fills the screen.
    cairo_scale(cr, W / bg.w, 2 * H / bg.h);
    cairo_translate(cr, 0, -bg.h / 2.0);
    bg.draw(cr, bg.w, bg.h);
    cairo_restore(cr);
    at(cr, "Ding.png", W / 2, H - 100, 1);
    // A board that shows every kind and overlay once.
    const char* rows[9] = {"112233445566", "1A2B3C4D5E6", "KPTbwRNces12", "34G56H11g22", "3456h7891a23",
                           "S5666112233", "445566112233", "11223344556", "2233445566"};
    // Odd rows are shifted right by half a bubble, so they have room for 11 cells instead of 12.
    for (int r = 0; r < 9; ++r) {
        // The string's closing zero ends the row, so a row may be shorter than the board is wide.
        for (int c = 0; rows[r][c]; ++c) {
            char k = rows[r][c];
            // Rows are R * sqrt(3), about 57.7, apart. With the sideways shift of R this puts
            // neighbouring centres exactly D from each other, so the bubbles touch without
            // overlapping.
            double x = R + c * D + (r % 2) * R, y = H - 150 - r * R * std::sqrt(3.0);
            double cell = D / 76;
            std::string body;
            double rot = 0;
            if (k >= '1' && k <= '6')
                body = std::string("PopColor") + k + ".png";
            else if (k >= 'A' && k <= 'F') {
                at(cr, "qipao.png", x, y, cell);
                // Taking 16 from the letter's code turns 'A' to 'F' into '1' to '6', so 'C' draws
                // "#bird3".
                at(cr, std::string("#bird") + static_cast<char>(k - 16), x, y - 3, D / 120 * 0.85);
                // Kinds that paint themselves must skip the common call at the end of the loop, as
                // body is still empty for them.
                continue;
            } else if (k == 'G' || k == 'H' || k == 'g' || k == 'h') {
                rot = k == 'G' ? -90 : k == 'H' ? -30 : k == 'g' ? 90 : 30;
                at(cr, "qipao.png", x, y, cell);
                // Only the upper picture turns; the bubble behind it stays upright.
                at(cr, "mogu.png", x, y, cell * 0.8, -1, rot);
                continue;
            } else if (k >= '7' && k <= '9') {
                at(cr, "radial.png", x, y, cell, -1, k == '7' ? 90 : k == '8' ? 30 : -30);
                continue;
            } else if (k == 'a') {
                at(cr, "radial.png", x, y, cell, -1, -90);
                continue;
            } else if (k == 'S') {
                at(cr, "spider.png", x, y, 1.25);
                continue;
            } else {
                // Any other letter goes into the picture name as it is, 'K' giving
                // "PopColorK.png". A new letter needs either a picture named that way or a branch
                // of its own above.
                body = std::string("PopColor") + k + ".png";
            }
            at(cr, body, x, y, cell);
        }
    }
    // Overlays on some of the plain bubbles.
    auto slot = [&](int r, int c, double& x, double& y) {
        // The same formula as in the board loop. Change both together, or the overlays no longer
        // sit on their bubbles.
        x = R + c * D + (r % 2) * R;
        y = H - 150 - r * R * std::sqrt(3.0);
    };
    double x, y;
    // Slot (6, 1) is at x = 100, y = 783.6. The factor 1.2 lets this overlay reach beyond its
    // cell.
    slot(6, 1, x, y); at(cr, "PopColorL.png", x, y, D / 76 * 1.2);
    slot(6, 3, x, y); at(cr, "obs_ice.png", x, y, (W / 12) / 50 * 2.2 / 2.4);
    slot(6, 5, x, y); at(cr, "obs_nail.png", x, y, 1);
    slot(6, 7, x, y); at(cr, "JL_P2.png", x, y, D / 76); at(cr, "JL_qiu.png", x, y, D / 76);
    slot(6, 9, x, y); at(cr, "bat.png", x, y + 0.15 * D, D / 76);
    slot(7, 2, x, y); at(cr, "s4.png", x, y, D / 76);
    slot(7, 8, x, y); at(cr, "s1.png", x, y, D / 76);
    // Top bar with score, progress and goal.
    at(cr, "GameTop.png", W / 2, H - 48, 1);
    // text() is given canvas coordinates with y down, while at() takes y up; 48 here is the same
    // height as H - 48 there.
    text(cr, "12 340", 120, 48, 34, rgb(0xFFF7B0), rgb(0x4A1A05), 3, Face::Bold, rgb(0xFFB020));
    at(cr, "GameProgressBG.png", W / 2, H - 40, 1);
    cairo_save(cr);
    // Leaves the left 55% of a 370-wide strip visible, from x = 215 to 418.5.
    cairo_rectangle(cr, W / 2 - 185, 28, 370 * 0.55, 30);
    cairo_clip(cr);
    at(cr, "GameProgress.png", W / 2, H - 40, 1);
    // Ends the clip, which would otherwise cut everything painted after it.
    cairo_restore(cr);
    // Stars stand at x = 343, 476 and 590. Only the first is drawn as reached, which agrees with
    // the bar filled to 55%.
    for (double f : {0.35, 0.7, 1.0})
        at(cr, f < 0.6 ? "ScoreStar.png" : "starNo.png", W / 2 - 190 + 380 * f, H - 30, f < 0.6 ? 0.5 : 0.8);
    at(cr, "birdIcon.png", W - 120, H - 40, 0.65);
    text(cr, "2/6", W - 60, 44, 30, rgb(0xFFFFFF), rgb(0x3A1E0E), 3);
    // Bottom bar, boosters and the launcher.
    double k = W / 570;
    at(cr, "GameBottom.png", W / 2, 55 * k, k);
    const char* props[3] = {"colorBall.png", "Bomb.png", "Vine.png"};
    const char* halos[3] = {"colorBallBg.png", "BombBg.png", "VineBg.png"};
    // Positions on a bar 570 wide; k brings them to the screen, so 285 becomes 400, the middle.
    const double px[3] = {160, 285, 410}, py[3] = {50, 60, 50};
    for (int i = 0; i < 3; ++i) {
        at(cr, "PropBottom.png", px[i] * k, py[i] * k, k * 0.8);
        at(cr, halos[i], px[i] * k, (py[i] + 5) * k, k * 0.7);
        at(cr, props[i], px[i] * k, (py[i] + 5) * k, k * 0.8);
        // The middle booster shows a count, the outer two a plus sign. The subtraction from H
        // turns the design height into the canvas height text() needs.
        text(cr, i == 1 ? "3" : "+", px[i] * k + 40, H - (py[i] + 45) * k, 30, rgb(0xFFFFFF), rgb(0x0A2A5A), 3);
    }
    at(cr, "shadom.png", W / 2 - 50, 120, 1, -1);
    // The aiming line of the current colour, bouncing off the right wall.
    double ax = W / 2, ay = 270, dx = 0.55, dy = 0.83;
    for (int i = 1; i <= 15; ++i) {
        ax += dx * 40;
        ay += dy * 40;
        if (ax > W - R) {
            ax = 2 * (W - R) - ax;
            dx = -dx;
        }
        at(cr, "LineBall3.png", ax, ay, 0.75);
    }
    at(cr, "PopColor3.png", W / 2, 270, D / 76);
    at(cr, "BoxHeader.png", W / 2 + 200, 225, 1);
    at(cr, "NextBallBox.png", W / 2 + 200, 170, 1);
    at(cr, "PopColor1.png", W / 2 + 200, 170, D / 76);
    at(cr, "moveNumber.png", W / 2 + 150 - 300, 221.5, 1);
    at(cr, "changeBallButton.png", W / 2 + 150 - 300, 214.5, 1);
    text(cr, "25", W / 2 + 150 - 300, H - 226, 40, rgb(0xFFFFFF), rgb(0x3A1E0E), 3);
    at(cr, "CSBs/SetResouce/GameSet.png", 50, 44, 0.8);
}

} // namespace

// Fills the table of rows first, because the canvas height depends on their number, then paints
// the cells on the left and the level screen on the right.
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
    // The second cell would otherwise show colour 2 on colour 2, and the layers could not be told
    // apart. This has to come before push_back, which copies the vector.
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

    // Six columns of 130 and a gap, then the level screen: it starts at 860 and is 600 wide,
    // leaving 20 at the right.
    const int width = 6 * 130 + 60 + 640;
    // Eight rows need 70 + 8 * 142 = 1206. With six rows or fewer the level screen, 960 high from
    // y = 60, decides instead.
    const int height = std::max(static_cast<int>(70 + rows.size() * (pitch + 24)), 60 + 960 + 20);
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    linearFill(cr, 0, 0, 0, height, rgb(0x3B6FC9), rgb(0x1C2F66));
    cairo_paint(cr);
    text(cr, "Every cell and overlay", 420, 32, 24, rgb(0xFFF3B0), rgb(0x1A2040), 3);

    double y = 70;
    for (const auto& [title, cells] : rows) {
        text(cr, title, 100, y + 10, 16, rgb(0xCFE3FF), rgb(0x1A2040), 2);
        for (size_t i = 0; i < cells.size(); ++i) {
            // Centres run from 95 to 745 in steps of 130; a seventh cell in a row would run into
            // the level screen.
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

    // The level screen as the player sees it, at three quarters of its size:
    // background, ceiling, a board of every kind, the bars and the launcher.
    text(cr, "Level screen", 860 + 300, 32, 24, rgb(0xFFF3B0), rgb(0x1A2040), 3);
    cairo_save(cr);
    // Moving before scaling keeps the offset in canvas pixels; the other way round it would shrink
    // to three quarters as well.
    cairo_translate(cr, 860, 60);
    cairo_scale(cr, 0.75, 0.75);
    mockLevel(cr);
    // Undoes the scaling and also the clip that mockLevel() leaves behind.
    cairo_restore(cr);
    return canvas.png();
}

} // namespace contentgen
