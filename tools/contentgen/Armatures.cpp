// Armature animations (".ExportJson" + "0.plist" + "0.png"): the effects of
// bursts, specials, boosters, the tutorial hand and the HUD, each with the
// movements (by index) and frame events the game plays.
#include "tools/contentgen/Art.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/Json.h"
#include "tools/contentgen/Paint.h"
#include "tools/contentgen/Palette.h"
#include "tools/contentgen/Sheets.h"
#include "tools/contentgen/UiKit.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace contentgen {

namespace {

// One key of a bone track.
struct K {
    // Only the channels whose setters are called end up in the key, so K(24).scale(1.2) says
    // nothing about opacity or rotation. The setters return the same object, which lets a key be
    // built as one chained temporary; Movement::key stores its data before that temporary dies.
    J j = J::object();
    explicit K(int frame) { j.set("frame", frame); }
    K& pos(double x, double y) { j.set("position", J::pair(x, y)); return *this; }
    K& scale(double s) { j.set("scale", J::pair(s, s)); return *this; }
    K& scale(double x, double y) { j.set("scale", J::pair(x, y)); return *this; }
    K& rot(double r) { j.set("rotation", r); return *this; }
    K& alpha(int o) { j.set("opacity", o); return *this; }
    // Rgb channels run from 0 to 1, as cairo takes them, and are scaled to 0..255 with truncation:
    // 0.5 becomes 127. The alpha of the colour is not written, so transparency has to come from
    // alpha().
    K& tint(Rgb c) { j.set("color", J::rgb(int(c.r * 255), int(c.g * 255), int(c.b * 255))); return *this; }
    // The value is an index into the displays list of the bone, so it depends on the order in
    // which that list was filled.
    K& show(int d) { j.set("display", d); return *this; }
    K& ease(const char* e) { j.set("ease", e); return *this; }
};

// One playable animation: a key track per bone plus named frame events. Tracks and events are kept
// in the order they were added, and emit() writes them out in that order.
struct Movement {
    std::string name;
    int duration;
    bool loop;
    std::vector<std::pair<std::string, std::vector<J>>> tracks;
    std::vector<std::pair<int, std::string>> events;

    // Finds the track by a linear search on the bone name, or starts one at its first key, so a
    // bone has at most one track per movement. Keys are neither sorted nor merged: callers add
    // them in ascending frame order, and two keys on the same frame are both kept. The bone name
    // is not checked against the bones of the armature, so a misspelt name quietly makes a track
    // for a bone that does not exist.
    Movement& key(const std::string& bone, const K& k)
    {
        for (auto& t : tracks)
            if (t.first == bone) {
                t.second.push_back(k.j);
                return *this;
            }
        tracks.push_back({bone, {k.j}});
        return *this;
    }
    // Events are independent of the keys. Callers that want an event to coincide with a pose must
    // repeat the frame number of that pose, as the thermometer does with frame 24.
    Movement& event(int frame, const std::string& n)
    {
        events.emplace_back(frame, n);
        return *this;
    }
};

// The rest pose of one picture slot. It is filled by position as name, displays, z, x, y, scale,
// display, opacity, so inserting or reordering fields would silently change the meaning of the
// Bone{...} lists below.
struct Bone {
    std::string name;
    // Frame names as returned by part(); several entries let one bone switch pictures through
    // K::show.
    std::vector<std::string> displays;
    int z = 0;
    double x = 0, y = 0, scale = 1;
    int display = 0;
    // Effect bones are created with 0 here so that they start invisible and appear only when a
    // movement raises their alpha.
    int opacity = 255;
};

// Collects the pictures, bones and movements of one armature, then writes them out in emit().
// Pictures must be added first, because a bone needs the frame names that part() returns. Nothing
// is drawn while collecting: only the drawing functions are stored.
class Arm {
public:
    Arm(std::string base, double size) : base_(std::move(base)), size_(size)
    {
        // Keeps what follows the last slash: "Animations/superBomb/baozhateixiao04" gives
        // "baozhateixiao04". Without a slash rfind returns npos, npos + 1 wraps to 0, and the
        // whole string is the name.
        name_ = base_.substr(base_.rfind('/') + 1);
    }
    const std::string& name() const { return name_; }
    // A display picture; its frame is named after the armature.
    std::string part(const std::string& n, int w, int h, DrawFn draw)
    {
        // For example part "glow" of "jichuxiao" becomes "jichuxiao_glow.png". Duplicates are not
        // detected, so n has to be unique within the armature.
        std::string frame = name_ + "_" + n + ".png";
        // The drawing function runs later than this call, so closures passed in must capture their
        // colours and indices by value.
        parts_.push_back({frame, Picture{w, h, std::move(draw)}});
        return frame;
    }
    // Reuses a picture of the shared art at another size. The size is the wanted width and the
    // height follows the proportions: a 100 x 80 picture asked for at 50 gets s = 0.5 and a height
    // of 40. The source width must not be zero.
    std::string artPart(const std::string& n, const std::string& artName, int size)
    {
        const Picture& p = art().get(artName);
        double s = static_cast<double>(size) / p.w;
        // Adding 0.5 before the cast rounds to the nearest pixel instead of down.
        int h = static_cast<int>(p.h * s + 0.5);
        DrawFn d = p.draw;
        int pw = p.w, ph = p.h;
        // The target size handed in is ignored. The context is scaled and the art is called with
        // its own original size, so line widths and fixed offsets inside it shrink along with the
        // rest. The function and sizes are captured by value, so the closure does not depend on
        // the reference p.
        return part(n, size, h, [d, s, pw, ph](cairo_t* cr, double, double) {
            cairo_scale(cr, s, s);
            d(cr, pw, ph);
        });
    }
    void bone(Bone b) { bones_.push_back(std::move(b)); }
    // The reference points into a vector, so it is valid only until the next movement() call on
    // the same armature: finish all keys and events of one movement before starting another. The
    // call order also fixes the index by which the game plays the movement, so new movements
    // belong at the end.
    Movement& movement(const std::string& n, int duration, bool loop)
    {
        movements_.push_back(Movement{n, duration, loop, {}, {}});
        return movements_.back();
    }

    // Writes three outputs that share the base path: the sheet image, its plist and the armature
    // description. They are tied together by frame names, since the displays of the bones are the
    // same strings under which the pictures are packed. The method changes nothing in the
    // armature, so it can run on a const object.
    void emit(Output& out) const
    {
        // Holds pointers into parts_ rather than copies; they stay valid because nothing is added
        // to parts_ during this const method.
        std::vector<std::pair<std::string, const Picture*>> pics;
        for (const auto& [f, p] : parts_)
            pics.emplace_back(f, &p);
        Sheet sheet = packSheet(pics);
        std::string dir = base_.substr(0, base_.rfind('/') + 1);
        // The plist gets the bare file name of the image, without its directory, while the output
        // itself is added under the full base path.
        std::string tex = name_ + "0.png";
        out.add(base_ + "0.png", sheet.png);
        out.add(base_ + "0.plist", sheetPlist(sheet, tex));
        J j = J::object();
        j.set("type", "bubble.armature").set("version", 1).set("name", name_);
        j.set("size", J::pair(size_, size_)).set("anchor", J::pair(0.5, 0.5));
        J bones = J::array();
        for (const auto& b : bones_) {
            J o = J::object();
            // The parent is empty for each bone: the skeletons are flat, so bone positions are all
            // relative to the armature and no bone moves another.
            o.set("name", b.name).set("parent", "").set("z", b.z).set("position", J::pair(b.x, b.y));
            o.set("rotation", 0).set("scale", J::pair(b.scale, b.scale)).set("opacity", b.opacity);
            J d = J::array();
            for (const auto& s : b.displays)
                d.push(s);
            o.set("displays", d).set("display", b.display);
            bones.push(o);
        }
        j.set("bones", bones);
        J moves = J::array();
        for (const auto& m : movements_) {
            J o = J::object();
            o.set("name", m.name).set("duration", m.duration).set("loop", m.loop);
            // An object keyed by bone name, which relies on Movement::key keeping a single track
            // per bone. The events further down are a list instead, so several of them may share a
            // name or a frame.
            J tracks = J::object();
            for (const auto& [bone, keys] : m.tracks) {
                J ks = J::array();
                for (const auto& k : keys)
                    ks.push(k);
                tracks.set(bone, ks);
            }
            o.set("tracks", tracks);
            J ev = J::array();
            for (const auto& [f, n] : m.events) {
                J e = J::object();
                e.set("frame", f).set("name", n);
                ev.push(e);
            }
            o.set("events", ev);
            moves.push(o);
        }
        j.set("movements", moves);
        out.add(base_ + ".ExportJson", j.dump(1));
    }

private:
    std::string base_, name_;
    double size_;
    // In order of creation; the order carries no meaning, as bones refer to pictures by frame
    // name.
    std::vector<std::pair<std::string, Picture>> parts_;
    std::vector<Bone> bones_;
    // The position in this list is the movement index the game uses.
    std::vector<Movement> movements_;
};

// Generic pieces.
std::string ringPart(Arm& a, Rgb c, int size = 96)
{
    // The line widths are fixed in pixels and do not follow the size. At 96 the coloured line has
    // radius 42 and reaches out to 45 of the 48 available, so it is not clipped; the white line
    // lies inside it at radius 36. A size of 24 or less would leave no radius for the white line.
    return a.part("ring", size, size, [c](cairo_t* cr, double w, double) {
        cairo_arc(cr, w / 2, w / 2, w / 2 - 6, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.9);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        cairo_arc(cr, w / 2, w / 2, w / 2 - 12, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    });
}

std::string sparkPart(Arm& a, Rgb c, int size = 32)
{
    return a.part("spark", size, size, [c](cairo_t* cr, double w, double) {
        // The path is only prepared here; the gradient is chosen next and then fills it, from a
        // white centre to the given colour at 0.8 opacity.
        starPath(cr, w / 2, w / 2, w / 2 - 1, w / 7, 4);
        radialFill(cr, w / 2, w / 2, w / 2, rgb(0xFFFFFF), Rgb{c.r, c.g, c.b, 0.8});
        cairo_fill(cr);
    });
}

std::string glowPart(Arm& a, Rgb c, int size = 96)
{
    return a.part("glow", size, size, [c](cairo_t* cr, double w, double) {
        // cairo_paint covers the whole square, so the gradient must end fully transparent at
        // radius w / 2; with an opaque end colour the corners would show as a box.
        radialFill(cr, w / 2, w / 2, w / 2, Rgb{1, 1, 1, 0.95}, Rgb{c.r, c.g, c.b, 0});
        cairo_paint(cr);
    });
}

// A burst: a flash, a widening ring and sparks flying out.
void burst(Arm& a, Movement& m, double reach, int dur, int sparks = 6)
{
    m.key("glow", K(0).scale(0.3).alpha(255).ease("quadOut")).key("glow", K(dur / 2).scale(1.4).alpha(200)).key("glow", K(dur).scale(1.8).alpha(0));
    // The divisor 40 suits the default 96 pixel ring, whose line has radius 42: a reach of 90
    // gives scale 2.25 and a final radius of about 94. A ring picture of another size ends wider
    // or narrower in proportion.
    m.key("ring", K(0).scale(0.2).alpha(255).ease("quadOut")).key("ring", K(dur).scale(reach / 40).alpha(0));
    for (int i = 0; i < sparks; ++i) {
        // Spreads the sparks evenly over the circle; the 0.3 radians turn the whole pattern so
        // that the first spark does not fly along the horizontal axis. With 6 sparks the angles
        // are 0.3, 1.35, 2.39 and so on.
        double ang = i * 2 * M_PI / sparks + 0.3;
        std::string b = "spark" + std::to_string(i);
        m.key(b, K(0).pos(0, 0).scale(0.5).alpha(255).ease("quadOut"));
        m.key(b, K(dur).pos(std::cos(ang) * reach, std::sin(ang) * reach).scale(1.1).rot(180).alpha(0));
    }
    (void)a;
}

// Creates the bones that burst() animates, under the names it expects. The sparks share one
// picture and differ only in their tracks. Depths 0 to 2 leave a main picture at 3 in front of the
// burst.
void burstBones(Arm& a, const std::string& glow, const std::string& ring, const std::string& spark, int sparks = 6)
{
    a.bone(Bone{"glow", {glow}, 0, 0, 0, 1, 0, 0});
    a.bone(Bone{"ring", {ring}, 1, 0, 0, 1, 0, 0});
    for (int i = 0; i < sparks; ++i)
        a.bone(Bone{"spark" + std::to_string(i), {spark}, 2, 0, 0, 1, 0, 0});
}

// Scales up to 1 + amount halfway and back. The first and last keys are equal, so the movement
// loops without a jump. The half uses integer division, so dur should be even; alpha is written
// into each key and held constant throughout.
void pulse(Movement& m, const std::string& bone, int dur, double amount, int alpha = 255)
{
    m.key(bone, K(0).scale(1).alpha(alpha).ease("sineInOut"));
    m.key(bone, K(dur / 2).scale(1 + amount).alpha(alpha).ease("sineInOut"));
    m.key(bone, K(dur).scale(1).alpha(alpha));
}

// Swings to one side at a quarter and to the other at three quarters: for 60 frames and 8 degrees
// the keys are 0 at 0, 8 at 15, -8 at 45 and 0 at 60. Starting and ending upright makes it loop
// cleanly.
void wobble(Movement& m, const std::string& bone, int dur, double degrees)
{
    m.key(bone, K(0).rot(0).ease("sineInOut"));
    m.key(bone, K(dur / 4).rot(degrees).ease("sineInOut"));
    m.key(bone, K(dur * 3 / 4).rot(-degrees).ease("sineInOut"));
    m.key(bone, K(dur).rot(0));
}

// Grows the bone while fading it out. It may be given a shorter time than the movement: the ice is
// gone at frame 20 while its burst runs on to 40.
void popAway(Movement& m, const std::string& bone, int dur)
{
    m.key(bone, K(0).scale(1).alpha(255).ease("backIn"));
    m.key(bone, K(dur).scale(1.6).alpha(0));
}

// The standard effect: a main picture that idles, plus a burst around it.
Arm effect(const std::string& base, double size, const std::string& mainArt, int mainSize, Rgb colour)
{
    Arm a(base, size);
    // An empty art name yields an armature without a "main" bone, for which movements must not key
    // "main".
    std::string main = mainArt.empty() ? "" : a.artPart("main", mainArt, mainSize);
    std::string glow = glowPart(a, colour), ring = ringPart(a, colour), spark = sparkPart(a, colour);
    if (!main.empty())
        a.bone(Bone{"main", {main}, 3, 0, 0, 1, 0, 255});
    burstBones(a, glow, ring, spark);
    return a;
}

// Builds all the armatures in memory. Each block is self-contained and moves its finished armature
// into the list, so the local must not be used after the push_back. Bone names in the keys must
// match the bones of the same block.
std::vector<Arm> allArmatures()
{
    std::vector<Arm> arms;
    const Rgb gold = rgb(0xFFD23A), white = rgb(0xFFFFFF), fire = rgb(0xFF7A1A), ice = rgb(0x9AE8FF);

    { // Basic burst of a bubble.
        Arm a("Animations/jichuxiao/jichuxiao", 40);
        // The three pictures are made inside the argument list, whose evaluation order C++ leaves
        // open, so their order in the sheet input may differ between compilers. Bones find them by
        // frame name, so the animation does not depend on it.
        burstBones(a, glowPart(a, white, 60), ringPart(a, white, 60), sparkPart(a, gold, 20));
        burst(a, a.movement("burst", 24, false), 30, 24);
        arms.push_back(std::move(a));
    }
    { // Bomb explosion.
        Arm a("Animations/baozha002/baozha002", 200);
        // The spark count is given twice, here for the bones and in burst() for the tracks. The
        // two must agree, or sparks would lack either a bone or a track.
        burstBones(a, glowPart(a, fire, 200), ringPart(a, fire, 200), sparkPart(a, gold, 60), 8);
        burst(a, a.movement("explode", 30, false), 220, 30, 8);
        arms.push_back(std::move(a));
    }
    { // Super bomb explosion.
        Arm a("Animations/superBomb/baozhateixiao04", 80);
        burstBones(a, glowPart(a, fire, 90), ringPart(a, rgb(0xFF3A1A), 90), sparkPart(a, gold, 30), 10);
        burst(a, a.movement("explode", 36, false), 90, 36, 10);
        arms.push_back(std::move(a));
    }
    { // Fireworks of the win.
        Arm a("Animations/yanhuateixiao/yanhuateixiao", 150);
        burstBones(a, glowPart(a, white, 120), ringPart(a, gold, 150), sparkPart(a, white, 36), 12);
        burst(a, a.movement("firework", 50, false), 160, 50, 12);
        arms.push_back(std::move(a));
    }
    { // Vine unrolling along the row; the game mirrors one for the left side.
        Arm a("Animations/Hengxiao/tentiaozhankai", 60);
        std::string leaf = a.part("leaf", 60, 40, [](cairo_t* cr, double w, double h) {
            cairo_move_to(cr, 2, h / 2);
            cairo_curve_to(cr, w * 0.3, 2, w * 0.8, 4, w - 2, h / 2);
            cairo_curve_to(cr, w * 0.8, h - 4, w * 0.3, h - 2, 2, h / 2);
            linearFill(cr, 0, 0, 0, h, rgb(0x8AE05A), rgb(0x2F8A1A));
            cairo_fill(cr);
        });
        std::string stem = a.part("stem", 120, 16, [](cairo_t* cr, double w, double h) {
            roundedRect(cr, 0, 3, w, h - 6, (h - 6) / 2);
            linearFill(cr, 0, 0, 0, h, rgb(0x6ACB35), rgb(0x2A6A12));
            cairo_fill(cr);
        });
        Movement& m = a.movement("sweep", 40, false);
        // Parts follow each other by two frames and each takes ten to slide out. The last one, i =
        // 13, starts at 26 and arrives at 36 at x = 1490, before the common fade ends at 40. With
        // more than 15 parts the arrival key would no longer come before frame 40.
        for (int i = 0; i < 14; ++i) {
            std::string b = "part" + std::to_string(i);
            // Even parts are stems and odd ones leaves, and the rising depth lays each part over
            // the one before. Stems are 120 wide, more than the spacing of 110, so that neighbours
            // overlap into an unbroken vine.
            a.bone(Bone{b, {i % 2 ? leaf : stem}, i, 0, 0, 1, 0, 0});
            int f = i * 2;
            m.key(b, K(0).pos(0, 0).alpha(0).scale(0.3));
            m.key(b, K(f).pos(0, 0).alpha(255).scale(0.5).ease("quadOut"));
            // Leaves sit above the line with a tilt of 20 degrees, stems slightly below it and
            // straight.
            m.key(b, K(f + 10).pos(60.0 + i * 110, (i % 2 ? 12 : -6)).alpha(255).scale(1.2).rot(i % 2 ? 20 : 0));
            m.key(b, K(40).pos(60.0 + i * 110, 0).alpha(0).scale(1.0));
        }
        arms.push_back(std::move(a));
    }
    { // Stone crumbling.
        Arm a("Animations/jichuxiaoBottom/yuanxingshitousuidiao", 80);
        std::string chunk = a.part("chunk", 36, 30, [](cairo_t* cr, double w, double h) {
            polygonPath(cr, w / 2, h / 2, h / 2 - 1, 6, 0.3);
            linearFill(cr, 0, 0, w, h, rgb(0xB8B4AC), rgb(0x5A5650));
            cairo_fill(cr);
        });
        Movement& m = a.movement("crumble", 40, false);
        for (int i = 0; i < 6; ++i) {
            std::string b = "chunk" + std::to_string(i);
            a.bone(Bone{b, {chunk}, i, 0, 0, 1, 0, 255});
            // Offsets run from -75 to 75 in steps of 30, centred on the stone. The chunks start at
            // 0.3 of that, within 22.5 either side, and spread to the full offset as they fall.
            double dx = (i - 2.5) * 30;
            m.key(b, K(0).pos(dx * 0.3, 10).alpha(255).ease("quadIn"));
            // Bone positions count upwards, so negative y falls. The modulo terms vary the depth
            // (-140, -160, -180) and the spin direction, which keeps the chunks from moving as one
            // piece.
            m.key(b, K(40).pos(dx, -140 - (i % 3) * 20).rot(i % 2 ? 200 : -160).alpha(0));
        }
        arms.push_back(std::move(a));
    }
    { // Cloud blown away.
        Arm a("Animations/baiyun/zhadanbaoza_baiyun", 150);
        std::string puff = a.artPart("puff", "PopColorL.png", 80);
        Movement& m = a.movement("blow", 36, false);
        for (int i = 0; i < 5; ++i) {
            std::string b = "puff" + std::to_string(i);
            a.bone(Bone{b, {puff}, i, 0, 0, 1, 0, 255});
            // Five puffs leave at equal angles of 72 degrees, starting stacked on one another so
            // that they look like a single cloud at frame 0.
            double ang = i * 2 * M_PI / 5;
            m.key(b, K(0).pos(0, 0).scale(1).alpha(255).ease("quadOut"));
            m.key(b, K(36).pos(std::cos(ang) * 120, std::sin(ang) * 120).scale(0.6).alpha(0));
        }
        arms.push_back(std::move(a));
    }
    { // Combo thermometer: four levels, each a filling movement with its event, then its idle.
        Arm a("Animations/propXuLi/daojuxuli", 160);
        std::string tube = a.part("tube", 56, 170, [](cairo_t* cr, double w, double h) {
            roundedRect(cr, w / 2 - 14, 4, 28, h - 50, 14);
            // Without a new sub path cairo would draw a line from the end of the tube to the start
            // of the bulb's arc.
            cairo_new_sub_path(cr);
            cairo_arc(cr, w / 2, h - 28, 24, 0, 2 * M_PI);
            setColour(cr, rgb(0xFFFFFF, 0.9));
            cairo_fill(cr);
            // The outline is built a second time because cairo_fill has consumed the path.
            roundedRect(cr, w / 2 - 14, 4, 28, h - 50, 14);
            cairo_new_sub_path(cr);
            cairo_arc(cr, w / 2, h - 28, 24, 0, 2 * M_PI);
            setColour(cr, rgb(0x3A1E5A));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            for (int i = 1; i <= 4; ++i) {
                cairo_move_to(cr, w / 2 + 14, h - 50 - i * 25);
                cairo_line_to(cr, w / 2 + 22, h - 50 - i * 25);
                cairo_stroke(cr);
            }
        });
        std::string fill = a.part("fill", 20, 120, [](cairo_t* cr, double w, double h) {
            roundedRect(cr, 0, 0, w, h, w / 2);
            linearFill(cr, 0, 0, 0, h, rgb(0xFF3A2A), rgb(0xFFB020));
            cairo_fill(cr);
        });
        std::string bulb = a.part("bulb", 40, 40, [](cairo_t* cr, double w, double) { glossySphere(cr, w / 2, w / 2, w / 2 - 2, rgb(0xFF3A2A)); });
        std::string glow = glowPart(a, fire, 120);
        a.bone(Bone{"glow", {glow}, 0, 0, -50, 1, 0, 0});
        a.bone(Bone{"tube", {tube}, 1, 0, 0, 1, 0, 255});
        // The fill grows upwards from the bulb: its scale y is the level.
        a.bone(Bone{"fill", {fill}, 2, 0, -20, 1, 0, 255});
        // Drawings count y downwards and bones upwards. The tube picture is 170 high with its bulb
        // centred at 142, which is 57 below the middle at 85, hence -57 here.
        a.bone(Bone{"bulb", {bulb}, 3, 0, -57, 1, 0, 255});
        // Indexed by level minus one. The first two levels raise the same name, so the name alone
        // does not tell them apart.
        const char* events[4] = {"3ji", "3ji", "4ji", "5ji"};
        // Adds two movements per level, so level lv fills at index 2 * lv - 2 and idles at 2 * lv
        // - 1.
        for (int lv = 1; lv <= 4; ++lv) {
            double from = (lv - 1) * 0.25, to = lv * 0.25;
            Movement& up = a.movement("fill" + std::to_string(lv), 30, false);
            // The fill picture is 120 high and scales about its middle, so the middle has to rise
            // by 60 times the scale to keep the lower end on the bulb at -57. At scale 0.5 it is
            // 60 high with its middle at -27, and the bottom is still -57. The minimum of 0.05
            // keeps a sliver visible when level 1 starts from 0, and must be applied to the
            // position as well.
            up.key("fill", K(0).scale(1, std::max(0.05, from)).pos(0, -57 + 60 * std::max(0.05, from)).ease("backOut"));
            up.key("fill", K(24).scale(1, to).pos(0, -57 + 60 * to));
            up.key("glow", K(0).alpha(0).scale(0.5)).key("glow", K(20).alpha(220).scale(1.2)).key("glow", K(30).alpha(0).scale(1.4));
            // Fires on frame 24, where the fill arrives, while the glow still fades until 30.
            up.event(24, events[lv - 1]);
            Movement& idle = a.movement("level" + std::to_string(lv), 60, true);
            // A single key holds the fill exactly where the filling movement left it, so switching
            // to the idle causes no jump.
            idle.key("fill", K(0).scale(1, to).pos(0, -57 + 60 * to));
            // The bulb beats harder with each level, from 1.08 at level 1 to 1.32 at level 4; only
            // the last level also gets a pulsing glow.
            pulse(idle, "bulb", 60, 0.08 * lv);
            if (lv == 4)
                idle.key("glow", K(0).alpha(90).ease("sineInOut")).key("glow", K(30).alpha(200).ease("sineInOut")).key("glow", K(60).alpha(90));
        }
        arms.push_back(std::move(a));
    }
    { // The free bomb appearing at the launcher; "chuxian" hands it over.
        Arm a = effect("Animations/propXuLi/daojuchuxian", 120, "Bomb.png", 80, gold);
        Movement& m = a.movement("appear", 40, false);
        m.key("main", K(0).scale(0).alpha(255).ease("backOut")).key("main", K(24).scale(1.2)).key("main", K(34).scale(1).alpha(255)).key("main", K(40).alpha(0));
        burst(a, m, 90, 40);
        // Comes before the picture starts to fade at frame 34, so the bomb is still fully visible
        // when the game takes over.
        m.event(30, "chuxian");
        arms.push_back(std::move(a));
    }
    { // Sparkles of a freed bird.
        Arm a("Animations/birdFly/xiaoniaotexiao02/xiaoniaotexiao02", 100);
        burstBones(a, glowPart(a, white, 80), ringPart(a, gold, 80), sparkPart(a, gold, 24), 8);
        burst(a, a.movement("sparkle", 30, false), 80, 30, 8);
        arms.push_back(std::move(a));
    }
    { // Marker of the current level and the +3 moves: a turning halo.
        Arm a("Animations/yuansubiansheng/yuansubiansheng", 140);
        std::string halo = a.artPart("halo", "CSBs/Common/glow.png", 150);
        std::string spark = sparkPart(a, gold, 28);
        a.bone(Bone{"halo", {halo}, 0, 0, 40, 1, 0, 200});
        Movement& m = a.movement("shine", 120, true);
        // The loop returns from 180 degrees to 0, so the halo picture has to look the same upside
        // down for the turn to appear continuous.
        m.key("halo", K(0).rot(0).alpha(200)).key("halo", K(120).rot(180).alpha(200));
        for (int i = 0; i < 4; ++i) {
            std::string b = "spark" + std::to_string(i);
            a.bone(Bone{b, {spark}, 1, 0, 0, 1, 0, 0});
            double ang = i * M_PI / 2;
            // The sparks take turns, one per 30 frames: the last runs over 90, 105 and 120 and
            // thus ends exactly with the loop. They move outwards from radius 40 to 70 around (0,
            // 40), the position of the halo bone.
            int s = i * 30;
            m.key(b, K(s).pos(std::cos(ang) * 40, 40 + std::sin(ang) * 40).alpha(0).scale(0.4).ease("sineOut"));
            m.key(b, K(s + 15).pos(std::cos(ang) * 55, 40 + std::sin(ang) * 55).alpha(255).scale(1).ease("sineIn"));
            m.key(b, K(s + 30).pos(std::cos(ang) * 70, 40 + std::sin(ang) * 70).alpha(0).scale(0.4));
        }
        arms.push_back(std::move(a));
    }
    { // Colour ball: a rainbow flash.
        Arm a = effect("Animations/caiseqiu/caiseqiu", 120, "colorBall.png", 70, rgb(0xFF7AD8));
        Movement& m = a.movement("burst", 30, false);
        popAway(m, "main", 30);
        burst(a, m, 90, 30);
        Movement& idle = a.movement("shine", 60, true);
        pulse(idle, "main", 60, 0.1);
        arms.push_back(std::move(a));
    }
    { // The tutorial's pointing hand, anchored at its fingertip.
        Arm a("Animations/shouzhi/shouzhi", 120);
        std::string hand = a.part("hand", 90, 110, [](cairo_t* cr, double w, double h) {
            // A white glove pointing up-left, fingertip at the top left.
            cairo_move_to(cr, 8, 6);
            cairo_curve_to(cr, 20, 0, 30, 10, 30, 30);
            cairo_line_to(cr, 34, 48);
            cairo_curve_to(cr, 50, 40, 70, 44, 80, 60);
            cairo_curve_to(cr, 90, 80, 80, 104, 56, h - 4);
            cairo_curve_to(cr, 36, h - 2, 20, 90, 14, 70);
            cairo_line_to(cr, 4, 18);
            cairo_close_path(cr);
            linearFill(cr, 0, 0, w, h, rgb(0xFFFFFF), rgb(0xDDE4F0));
            // The path is kept for the outline stroked after it.
            cairo_fill_preserve(cr);
            setColour(cr, rgb(0x2A3A5A));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        });
        std::string ring = ringPart(a, white, 60);
        a.bone(Bone{"ring", {ring}, 0, 0, 0, 1, 0, 0});
        // The picture is 90 x 110 and placed by its middle, so (45, -55) puts its top left corner,
        // where the fingertip is drawn, at the origin of the armature. Changing the picture size
        // means changing this position and the tap keys too.
        a.bone(Bone{"hand", {hand}, 1, 45, -55, 1, 0, 255});
        Movement& m = a.movement("tap", 60, true);
        // The hand rests 10 away on both axes and reaches the bone's own position at frame 20,
        // slightly shrunk as if pressing. The ring starts on that same frame, so it reads as the
        // result of the touch.
        m.key("hand", K(0).pos(55, -65).ease("sineInOut")).key("hand", K(20).pos(45, -55).scale(0.92).ease("sineInOut")).key("hand", K(60).pos(55, -65));
        m.key("ring", K(20).scale(0.3).alpha(255).ease("quadOut")).key("ring", K(50).scale(1.5).alpha(0));
        arms.push_back(std::move(a));
    }
    { // Spider: idle scuttle, a spare move and the bite.
        Arm a = effect("Animations/BlackSpider/zhizhupadonghua", 80, "spider.png", 70, rgb(0xB03AE8));
        Movement& idle = a.movement("idle", 60, true);
        wobble(idle, "main", 60, 8);
        Movement& walk = a.movement("walk", 40, true);
        walk.key("main", K(0).pos(0, 0).ease("sineInOut")).key("main", K(20).pos(0, 6).ease("sineInOut")).key("main", K(40).pos(0, 0));
        Movement& bite = a.movement("bite", 30, false);
        bite.key("main", K(0).scale(1).ease("backOut")).key("main", K(10).scale(1.35)).key("main", K(30).scale(1));
        // The burst is over at frame 20, while the spider itself settles back to its normal size
        // by 30.
        burst(a, bite, 40, 20, 6);
        arms.push_back(std::move(a));
    }
    { // Ice: shimmer and shatter. The board draws this effect at 2.2 times
      // the cell scale, so its art is small: about a third of a cell.
        Arm a = effect("Animations/ice/bingkuaiyanwu", 24, "obs_ice.png", 20, ice);
        Movement& idle = a.movement("shimmer", 60, false);
        // Starts and ends at alpha 0, so this one-shot movement leaves no glow behind when it
        // stops.
        idle.key("glow", K(0).alpha(0).scale(0.5).ease("sineInOut")).key("glow", K(30).alpha(200).scale(0.9).ease("sineInOut")).key("glow", K(60).alpha(0).scale(0.5));
        Movement& brk = a.movement("break", 40, false);
        popAway(brk, "main", 20);
        burst(a, brk, 20, 40);
        arms.push_back(std::move(a));
    }
    { // Spirit: three idles, the flight and the release.
        Arm a = effect("Animations/jinglin/jinglin", 70, "JL_qiu.png", 66, rgb(0xFFF07A));
        Movement& i0 = a.movement("idle", 60, true);
        i0.key("main", K(0).pos(0, 0).ease("sineInOut")).key("main", K(30).pos(0, 6).ease("sineInOut")).key("main", K(60).pos(0, 0));
        Movement& i1 = a.movement("idleSpin", 60, true);
        wobble(i1, "main", 60, 12);
        Movement& i2 = a.movement("idleGlow", 60, true);
        pulse(i2, "main", 60, 0.12);
        Movement& fly = a.movement("fly", 20, true);
        // Width and height change in opposite directions, which reads as squash and stretch
        // instead of a change of size.
        fly.key("main", K(0).scale(1.1, 0.9).ease("sineInOut")).key("main", K(10).scale(0.9, 1.1).ease("sineInOut")).key("main", K(20).scale(1.1, 0.9));
        Movement& rel = a.movement("release", 30, false);
        popAway(rel, "main", 30);
        burst(a, rel, 50, 30);
        arms.push_back(std::move(a));
    }
    { // Chameleon: a swirl that idles and takes one of the six colours.
        Arm a = effect("Animations/biansepaopao/bianse", 60, "PopColorc.png", 50, white);
        // Drawn in plain white so that the tint of the keys alone decides its colour; one picture
        // then serves all six.
        std::string flash = a.part("flash", 50, 50, [](cairo_t* cr, double w, double) {
            cairo_arc(cr, w / 2, w / 2, w / 2 - 1, 0, 2 * M_PI);
            radialFill(cr, w / 2, w / 2, w / 2, rgb(0xFFFFFF), rgb(0xFFFFFF, 0.2));
            cairo_fill(cr);
        });
        a.bone(Bone{"flash", {flash}, 4, 0, 0, 1, 0, 0});
        Movement& idle = a.movement("idle", 90, true);
        // A full turn without easing keeps the speed constant and makes the end meet the start.
        idle.key("main", K(0).rot(0)).key("main", K(90).rot(360));
        // Colour c is played as movement c + 1, because the idle comes first.
        for (int c = 0; c < 6; ++c) {
            Movement& m = a.movement(std::string("to") + bubbleColour(c).name, 30, false);
            // The tint is repeated in all three keys so that the colour stays constant while alpha
            // and scale change.
            m.key("flash", K(0).alpha(0).tint(bubbleColour(c).colour).scale(0.6).ease("quadOut"));
            m.key("flash", K(15).alpha(255).tint(bubbleColour(c).colour).scale(1.1));
            m.key("flash", K(30).alpha(0).tint(bubbleColour(c).colour).scale(1.3));
            // The old swirl has vanished by frame 15, the moment the flash is fully opaque and
            // covers the change.
            m.key("main", K(0).scale(1).alpha(255)).key("main", K(15).scale(0.6).alpha(0));
        }
        arms.push_back(std::move(a));
    }
    { // Nail: a glint, and the nail popping out.
        Arm a = effect("Animations/zhizhuwang/zhizhuwang", 70, "obs_nail.png", 36, white);
        Movement& idle = a.movement("glint", 90, true);
        // The two equal keys at 0 and 70 hold the glow invisible for most of the loop; the glint
        // itself takes only the last 20 frames.
        idle.key("glow", K(0).alpha(0).scale(0.3)).key("glow", K(70).alpha(0).scale(0.3).ease("sineOut")).key("glow", K(80).alpha(220).scale(0.6).ease("sineIn")).key("glow", K(90).alpha(0).scale(0.3));
        Movement& brk = a.movement("break", 30, false);
        brk.key("main", K(0).pos(0, 0).alpha(255).ease("quadOut")).key("main", K(30).pos(20, 60).rot(160).alpha(0));
        burst(a, brk, 40, 24);
        arms.push_back(std::move(a));
    }
    { // Pinecone: idle sway and a burst of paint per colour.
        Arm a = effect("Animations/lanzi/lanzi2", 60, "PopColorP.png", 50, white);
        Movement& idle = a.movement("idle", 60, true);
        wobble(idle, "main", 60, 10);
        // As with the chameleon, colour c is movement c + 1. The glow and ring were made in white
        // so that the tint can colour them, and both fade out by frame 40 while the pinecone
        // stays.
        for (int c = 0; c < 6; ++c) {
            Movement& m = a.movement(std::string("paint") + bubbleColour(c).name, 40, false);
            m.key("glow", K(0).tint(bubbleColour(c).colour).alpha(255).scale(0.4).ease("quadOut")).key("glow", K(40).tint(bubbleColour(c).colour).scale(2.4).alpha(0));
            m.key("ring", K(0).tint(bubbleColour(c).colour).alpha(255).scale(0.3).ease("quadOut")).key("ring", K(40).tint(bubbleColour(c).colour).scale(2.6).alpha(0));
            pulse(m, "main", 40, 0.2);
        }
        arms.push_back(std::move(a));
    }
    { // The pinecone's flying fruit, one movement per colour.
        Arm a("Animations/lanzi/lanzi3", 40);
        std::vector<std::string> fruits;
        // The pictures are added in colour order, so the position in the list equals the colour
        // index that show(c) selects below. The suffix is a single digit from '1' to '6'.
        for (int c = 0; c < 6; ++c)
            fruits.push_back(a.part(std::string("fruit") + static_cast<char>('1' + c), 36, 44, [c](cairo_t* cr, double w, double h) {
                glossySphere(cr, w / 2, h * 0.58, w / 2 - 2, bubbleColour(c).colour);
                drawSymbol(cr, bubbleColour(c).symbol, w / 2, h * 0.6, w * 0.2, darker(bubbleColour(c).colour, 0.6));
                cairo_move_to(cr, w / 2, h * 0.2);
                cairo_line_to(cr, w / 2 + 4, 2);
                setColour(cr, rgb(0x3F8A1A));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            }));
        a.bone(Bone{"fruit", fruits, 0, 0, 0, 1, 0, 255});
        for (int c = 0; c < 6; ++c) {
            Movement& m = a.movement(std::string("fruit") + bubbleColour(c).name, 30, true);
            // The display is set in each key so that the chosen fruit stays the same for the whole
            // loop.
            m.key("fruit", K(0).show(c).scale(1).ease("sineInOut")).key("fruit", K(15).show(c).scale(1.15).ease("sineInOut")).key("fruit", K(30).show(c).scale(1));
        }
        arms.push_back(std::move(a));
    }
    { // Spirit house: idle glow and the release of its spirits.
        Arm a = effect("Animations/spirithouse/jinlixiaowo", 60, "PopColorw.png", 50, gold);
        Movement& idle = a.movement("idle", 60, true);
        idle.key("glow", K(0).alpha(60).scale(0.8).ease("sineInOut")).key("glow", K(30).alpha(160).scale(1).ease("sineInOut")).key("glow", K(60).alpha(60).scale(0.8));
        Movement& act = a.movement("open", 40, false);
        act.key("main", K(0).scale(1).ease("backOut")).key("main", K(12).scale(1.3)).key("main", K(40).scale(1).alpha(0));
        burst(a, act, 60, 40);
        arms.push_back(std::move(a));
    }
    { // The spirit-house spirits: six colours flying (0..5) and arriving (6..11).
        Arm a("Animations/spirithouse/jinglin23456", 60);
        std::vector<std::string> orbs;
        // Same scheme as the fruits: one bone with six displays in colour order. The glow fades to
        // transparent because it is painted over the whole square.
        for (int c = 0; c < 6; ++c)
            orbs.push_back(a.part(std::string("orb") + static_cast<char>('1' + c), 44, 44, [c](cairo_t* cr, double w, double) {
                radialFill(cr, w / 2, w / 2, w / 2, rgb(0xFFFFFF), Rgb{bubbleColour(c).colour.r, bubbleColour(c).colour.g, bubbleColour(c).colour.b, 0});
                cairo_paint(cr);
                drawSymbol(cr, bubbleColour(c).symbol, w / 2, w / 2, w * 0.2, darker(bubbleColour(c).colour, 0.5));
            }));
        a.bone(Bone{"orb", orbs, 0, 0, 0, 1, 0, 255});
        for (int c = 0; c < 6; ++c) {
            Movement& m = a.movement(std::string("fly") + bubbleColour(c).name, 24, true);
            m.key("orb", K(0).show(c).scale(0.9).ease("sineInOut")).key("orb", K(12).show(c).scale(1.15).ease("sineInOut")).key("orb", K(24).show(c).scale(0.9));
        }
        for (int c = 0; c < 6; ++c) {
            Movement& m = a.movement(std::string("arrive") + bubbleColour(c).name, 20, false);
            // Reaching alpha 0 at the last frame leaves nothing on screen when this one-shot
            // movement ends, unlike the looping flight above.
            m.key("orb", K(0).show(c).scale(1).alpha(255).ease("quadOut")).key("orb", K(20).show(c).scale(2.2).alpha(0));
        }
        arms.push_back(std::move(a));
    }
    { // Firecracker: sparkling fuse and the launch.
        Arm a = effect("Animations/baozhu/baozhu1", 80, "PopColorb.png", 80, fire);
        Movement& idle = a.movement("fuse", 40, true);
        // Borrows the first burst spark as the flame of the fuse, flickering near the top of the
        // picture. The launch uses the same bone again, which does not clash since each movement
        // has its own tracks.
        idle.key("spark0", K(0).pos(6, 34).alpha(255).scale(0.5)).key("spark0", K(20).pos(8, 40).alpha(120).scale(0.9)).key("spark0", K(40).pos(6, 34).alpha(255).scale(0.5));
        Movement& fireM = a.movement("fire", 40, false);
        // The pulse takes the first 20 frames only and ends at full size and opacity, so the
        // firecracker is not hidden by this movement.
        pulse(fireM, "main", 20, 0.25);
        burst(a, fireM, 100, 40);
        arms.push_back(std::move(a));
    }
    { // A firework rocket's head (the game tints it).
        Arm a("Animations/baozhu/yanhua2", 30);
        // White, fading to transparent, so that a tint applied from outside gives the colour.
        std::string head = a.part("head", 24, 24, [](cairo_t* cr, double w, double) {
            radialFill(cr, w / 2, w / 2, w / 2, rgb(0xFFFFFF), rgb(0xFFFFFF, 0));
            cairo_paint(cr);
        });
        a.bone(Bone{"head", {head}, 0, 0, 0, 1, 0, 255});
        Movement& m = a.movement("fly", 12, true);
        m.key("head", K(0).scale(0.8).ease("sineInOut")).key("head", K(6).scale(1.2).ease("sineInOut")).key("head", K(12).scale(0.8));
        arms.push_back(std::move(a));
    }
    { // Egg: wobble and hatch.
        Arm a = effect("Animations/egg/dandan", 70, "PopColore.png", 69, rgb(0xFFF0C0));
        Movement& idle = a.movement("wobble", 40, false);
        wobble(idle, "main", 40, 14);
        Movement& brk = a.movement("hatch", 40, false);
        // Squashes the egg wide and flat at frame 16, then swells and fades it as the burst
        // finishes.
        brk.key("main", K(0).scale(1).alpha(255).ease("backIn")).key("main", K(16).scale(1.2, 0.8)).key("main", K(40).scale(1.5).alpha(0));
        burst(a, brk, 60, 40);
        arms.push_back(std::move(a));
    }
    { // Radial rocket: idle flame, firing ("radicalaction") and turning ("turnfinish").
        Arm a = effect("Animations/radial/xuanzhuanhuojian", 60, "radial.png", 50, fire);
        Movement& idle = a.movement("idle", 30, true);
        pulse(idle, "main", 30, 0.06);
        Movement& fireM = a.movement("fire", 24, false);
        fireM.key("main", K(0).scale(1).ease("backIn")).key("main", K(12).scale(1.3)).key("main", K(24).scale(1).alpha(0));
        burst(a, fireM, 50, 24);
        // Placed on the frame where the rocket is at its largest, so the event and the kick of the
        // picture coincide.
        fireM.event(12, "radicalaction");
        Movement& turn = a.movement("turn", 20, false);
        turn.key("main", K(0).scale(1).ease("sineInOut")).key("main", K(10).scale(0.8)).key("main", K(20).scale(1));
        // Raised five frames before the movement ends, while the rocket is still growing back to
        // full size.
        turn.event(15, "turnfinish");
        arms.push_back(std::move(a));
    }
    { // Bat: three idles and the flight away.
        Arm a = effect("Animations/bat/bianfu", 76, "bat.png", 76, rgb(0x9A6AE8));
        // The three idles take indexes 0 to 2, the flight 3 and the escape 4.
        Movement& i0 = a.movement("flap", 30, true);
        i0.key("main", K(0).scale(1, 1).ease("sineInOut")).key("main", K(15).scale(1.1, 0.85).ease("sineInOut")).key("main", K(30).scale(1, 1));
        Movement& i1 = a.movement("sway", 60, true);
        wobble(i1, "main", 60, 10);
        Movement& i2 = a.movement("hover", 60, true);
        i2.key("main", K(0).pos(0, 0).ease("sineInOut")).key("main", K(30).pos(0, 8).ease("sineInOut")).key("main", K(60).pos(0, 0));
        Movement& fly = a.movement("fly", 16, true);
        fly.key("main", K(0).scale(1.1, 0.8).ease("sineInOut")).key("main", K(8).scale(0.9, 1.1).ease("sineInOut")).key("main", K(16).scale(1.1, 0.8));
        // The escape when its bubble bursts: a quicker beat with a tilt.
        Movement& escape = a.movement("escape", 10, true);
        escape.key("main", K(0).scale(1.15, 0.75).rot(-12).ease("sineInOut")).key("main", K(5).scale(0.85, 1.15).rot(8).ease("sineInOut")).key("main", K(10).scale(1.15, 0.75).rot(-12));
        arms.push_back(std::move(a));
    }
    { // Reward rays behind the reward dialog's prize.
        Arm a("Animations/daojuzhanshi/jiangli", 300);
        std::string rays = a.artPart("rays", "CSBs/Common/glow.png", 300);
        std::string spark = sparkPart(a, gold, 40);
        a.bone(Bone{"rays", {rays}, 0, 0, 0, 1, 0, 255});
        Movement& appear = a.movement("appear", 20, false);
        // Ends at scale 1, the value with which the looping shine starts, so the two can follow
        // each other without a jump.
        appear.key("rays", K(0).scale(0).ease("backOut")).key("rays", K(20).scale(1));
        Movement& shine = a.movement("shine", 120, true);
        shine.key("rays", K(0).rot(0).scale(1)).key("rays", K(120).rot(180).scale(1));
        for (int i = 0; i < 6; ++i) {
            std::string b = "spark" + std::to_string(i);
            a.bone(Bone{b, {spark}, 1, 0, 0, 1, 0, 0});
            double ang = i * M_PI / 3;
            // The sparks start 20 frames apart, 60 degrees from one another, and each is meant to
            // live for 40, so neighbours overlap.
            int s = i * 20;
            shine.key(b, K(s).pos(std::cos(ang) * 90, std::sin(ang) * 90).alpha(0).scale(0.4).ease("sineOut"));
            shine.key(b, K(s + 20).pos(std::cos(ang) * 120, std::sin(ang) * 120).alpha(255).scale(1).ease("sineIn"));
            // The limit keeps the key inside the 120 frame movement: for the last spark s + 40
            // would be 140.
            shine.key(b, K(std::min(120, s + 40)).pos(std::cos(ang) * 140, std::sin(ang) * 140).alpha(0).scale(0.4));
        }
        arms.push_back(std::move(a));
    }
    return arms;
}

} // namespace

// Appends one job per armature and leaves existing jobs in place. The list is static because the
// jobs run after this function has returned; it is built once, on the first call.
void armatureJobs(std::vector<Job>& jobs)
{
    // Building the list is cheap; drawing the sheets is the work.
    static const std::vector<Arm> arms = allArmatures();
    // Each job captures only its index and reads the static list directly. The list is const and
    // never grows afterwards, so the indexes stay valid.
    for (size_t i = 0; i < arms.size(); ++i)
        jobs.push_back([i](Output& out) { arms[i].emit(out); });
}

} // namespace contentgen
