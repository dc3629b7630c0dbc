// Skeletal animations ("skeleton.json" + ".atlas" + ".png"): the squirrel at
// the launcher, the birds in their bubbles and in flight, the bird king, the
// fountain and the spider.
#include "tools/contentgen/Art.h"
#include "tools/contentgen/Generator.h"
#include "tools/contentgen/Json.h"
#include "tools/contentgen/Paint.h"
#include "tools/contentgen/Palette.h"
#include "tools/contentgen/Sheets.h"
#include "tools/contentgen/UiKit.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace contentgen {

namespace {

// One animation key. The value is a plain number for a rotation and a pair for a position or
// scale; an empty ease leaves that entry out of the output.
struct TKey {
    double time;
    J value;
    std::string ease;
};

// Collects one skeleton in memory and writes it out in a single step. Regions are pictures for the
// texture, bones form the tree, slots tie a bone to an attachment, and attachments give a region
// its place and size. Animation keys go to the animation started last, so animation() must come
// before boneKeys() and slotAttachment(). emit() only reads, and drawing happens there, not when a
// region is added. The links between parts are plain names, which are not checked here.
class Skel {
public:
    // The base is an output path without extension; emit() adds .png, .atlas and .json to it.
    explicit Skel(std::string base) : base_(std::move(base)) {}
    // The draw function is stored and runs later, during emit(), so it must capture by value
    // whatever it needs from the function that builds the skeleton. Here w and h are texture
    // pixels, separate from the size given to an attachment.
    void region(const std::string& name, int w, int h, DrawFn draw) { regions_.push_back({name, Picture{w, h, std::move(draw)}}); }
    void bone(const std::string& name, const std::string& parent, double x, double y, double rot = 0)
    {
        J b = J::object();
        b.set("name", name);
        // An empty parent marks the root: the entry is left out instead of being written as an
        // empty name.
        if (!parent.empty())
            b.set("parent", parent);
        b.set("position", J::pair(x, y)).set("rotation", rot);
        bones_.push(b);
    }
    void slot(const std::string& name, const std::string& bone, const std::string& attachment)
    {
        J s = J::object();
        s.set("name", name).set("bone", bone).set("attachment", attachment);
        // Slots are kept in an array, so the order of the calls is the order in the file.
        slots_.push(s);
    }
    void attachment(const std::string& name, const std::string& region, double x, double y, double w, double h)
    {
        J a = J::object();
        // The size is in skeleton units, so a region can be shown larger or smaller than it was
        // drawn. The squirrel's 110 pixel head is shown at 110 * 0.62 = 68.2.
        a.set("region", region).set("position", J::pair(x, y)).set("size", J::pair(w, h));
        attachments_.set(name, a);
    }
    // Starts an animation; keys are added with boneKey and slotAttachment.
    void animation(const std::string& name, double duration)
    {
        J a = J::object();
        a.set("duration", duration).set("bones", J::object()).set("slots", J::object()).set("events", J::array());
        animations_.set(name, a);
        // Remembers the name, not a pointer, so later keys look the animation up afresh.
        current_ = name;
    }
    // Stores the keys of one property of one bone in the current animation. Several properties of
    // a bone share one object, made on first use, so rotation and position can be added by
    // separate calls. The lookup result is used without a test, which is why an animation has to
    // be started first. Callers list the keys in rising time.
    void boneKeys(const std::string& bone, const std::string& prop, const std::vector<TKey>& keys)
    {
        J* anim = animations_.find(current_);
        J* bones = anim->find("bones");
        if (!bones->find(bone))
            bones->set(bone, J::object());
        J ks = J::array();
        for (const auto& k : keys) {
            J o = J::object();
            o.set("time", k.time).set("value", k.value);
            if (!k.ease.empty())
                o.set("ease", k.ease);
            ks.push(o);
        }
        bones->find(bone)->set(prop, ks);
    }
    // Makes a slot switch its picture over time. Each pair is a time and an attachment name, not a
    // region name. The slot's whole entry is written by one call, so pass all of its keys
    // together.
    void slotAttachment(const std::string& slot, const std::vector<std::pair<double, std::string>>& keys)
    {
        J* slots = animations_.find(current_)->find("slots");
        J ks = J::array();
        for (const auto& [t, n] : keys) {
            J o = J::object();
            o.set("time", t).set("name", n);
            ks.push(o);
        }
        J s = J::object();
        s.set("attachment", ks);
        slots->set(slot, s);
    }

    // Packs the regions and adds three outputs under the same base name: the texture, a text atlas
    // with the place of every region, and the JSON with bones, slots, attachments and animations.
    // The atlas and the texture come from the same Sheet, so their coordinates agree.
    void emit(Output& out) const
    {
        std::vector<std::pair<std::string, const Picture*>> pics;
        // Binding by reference matters: the stored pointers must point into regions_, not into a
        // copy that ends with each pass of the loop.
        for (const auto& [n, p] : regions_)
            pics.emplace_back(n, &p);
        Sheet sheet = packSheet(pics);
        // The atlas names its page without a folder: "Animations/songshu/skeleton" gives
        // "skeleton.png". Without a slash, rfind returns npos, adding 1 wraps to 0, and the whole
        // base is used.
        std::string page = base_.substr(base_.rfind('/') + 1) + ".png";
        out.add(base_ + ".png", sheet.png);
        std::string atlas = page + "\n";
        char buf[160];
        std::snprintf(buf, sizeof buf, "size: %d,%d\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n", sheet.w, sheet.h);
        atlas += buf;
        // Frames arrive sorted by name. Size and original size are the same because regions are
        // packed untrimmed.
        for (const auto& f : sheet.frames) {
            std::snprintf(buf, sizeof buf,
                          "%s\n  rotate: false\n  xy: %d, %d\n  size: %d, %d\n  orig: %d, %d\n  offset: 0, 0\n  index: -1\n",
                          f.name.c_str(), f.x, f.y, f.w, f.h, f.w, f.h);
            atlas += buf;
        }
        out.add(base_ + ".atlas", atlas);
        J j = J::object();
        j.set("type", "bubble.skeleton").set("version", 1).set("bones", bones_).set("slots", slots_);
        j.set("attachments", attachments_).set("animations", animations_);
        out.add(base_ + ".json", j.dump(1));
    }

private:
    std::string base_;
    std::vector<std::pair<std::string, Picture>> regions_;
    J bones_ = J::array(), slots_ = J::array(), attachments_ = J::object(), animations_ = J::object();
    std::string current_;
};

J P(double x, double y) { return J::pair(x, y); }

void breathe(Skel& s, const std::string& bone, double dur, double amount)
{
    s.boneKeys(bone, "scale", {{0, P(1, 1), "sineInOut"}, {dur / 2, P(1 + amount, 1 - amount), "sineInOut"}, {dur, P(1, 1), ""}});
}

// The squirrel who shoots the bubbles.
Skel squirrel()
{
    // Builds the whole figure: pictures first, then bones, slots and attachments, then five
    // animations. The pictures are drawn with y downwards, while bone positions grow upwards, as
    // the head's positive offset from the body shows.
    Skel s("Animations/songshu/skeleton");
    const Rgb fur = rgb(0xD9822B), belly = rgb(0xFFE0B0), dark = rgb(0x7A3A10);
    // Colours are captured by value because drawing starts only in emit(), after this function has
    // returned.
    s.region("tail", 120, 160, [fur, dark](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, w * 0.3, h * 0.95);
        cairo_curve_to(cr, -w * 0.1, h * 0.5, w * 0.2, 0, w * 0.7, h * 0.05);
        cairo_curve_to(cr, w * 1.05, h * 0.1, w * 0.95, h * 0.5, w * 0.6, h * 0.5);
        cairo_curve_to(cr, w * 0.45, h * 0.55, w * 0.55, h * 0.8, w * 0.55, h * 0.95);
        cairo_close_path(cr);
        linearFill(cr, 0, 0, w, h, lighter(fur, 0.25), darker(fur, 0.1));
        cairo_fill_preserve(cr);
        setColour(cr, dark);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    s.region("body", 110, 120, [fur, belly, dark](cairo_t* cr, double w, double h) {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        // The radii stop 3 pixels short of the box, leaving room for the outer half of the 3 pixel
        // outline, which the clip in packSheet would otherwise cut.
        cairo_scale(cr, w / 2 - 3, h / 2 - 3);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        linearFill(cr, 0, 0, 0, h, lighter(fur, 0.15), darker(fur, 0.15));
        cairo_fill_preserve(cr);
        setColour(cr, dark);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The belly is a second, smaller ellipse, centred a little below the middle. Restoring
        // before the fill ends the scale but keeps the path.
        cairo_save(cr);
        cairo_translate(cr, w / 2, h * 0.58);
        cairo_scale(cr, w * 0.3, h * 0.33);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, belly);
        cairo_fill(cr);
    });
    // Draws all three heads from one body of code: mood 0 has open eyes, 1 arched happy eyes and 2
    // closed eyes with tears. Each region below keeps its own copy of this lambda.
    auto head = [fur, belly, dark](cairo_t* cr, double w, double h, int mood) {
        // side takes the values -1 and 1, mirroring one ear about the middle. The ears come first
        // so the head disc covers their lower ends.
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, w / 2 + side * w * 0.2, h * 0.3);
            cairo_line_to(cr, w / 2 + side * w * 0.38, h * 0.02);
            cairo_line_to(cr, w / 2 + side * w * 0.42, h * 0.36);
            cairo_close_path(cr);
            setColour(cr, fur);
            cairo_fill_preserve(cr);
            setColour(cr, dark);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        cairo_arc(cr, w / 2, h * 0.58, w * 0.42, 0, 2 * M_PI);
        linearFill(cr, 0, 0, 0, h, lighter(fur, 0.2), darker(fur, 0.1));
        cairo_fill_preserve(cr);
        setColour(cr, dark);
        // Uses the line width of 3 left over from the ears; keep that in mind when changing the
        // loop above.
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, w / 2, h * 0.72);
        cairo_scale(cr, w * 0.24, h * 0.16);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        setColour(cr, belly);
        cairo_fill(cr);
        for (int side = -1; side <= 1; side += 2) {
            double ex = w / 2 + side * w * 0.17, ey = h * 0.52;
            if (mood == 2) {
                // Crying: closed eyes and a tear.
                cairo_arc(cr, ex, ey, w * 0.07, M_PI * 0.1, M_PI * 0.9);
                setColour(cr, rgb(0x2A1A0A));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
                iconDrop(cr, ex + side * 4, ey + w * 0.14, w * 0.06);
            } else if (mood == 1) {
                // Angles run clockwise on screen because y points down. From 1.1 pi to 1.9 pi is
                // the upper part of the circle, an arched eye; the crying eye uses 0.1 pi to 0.9
                // pi, the lower part.
                cairo_arc(cr, ex, ey + 3, w * 0.07, M_PI * 1.1, M_PI * 1.9);
                setColour(cr, rgb(0x2A1A0A));
                cairo_set_line_width(cr, 3.5);
                cairo_stroke(cr);
            } else {
                cairo_arc(cr, ex, ey, w * 0.08, 0, 2 * M_PI);
                setColour(cr, rgb(0xFFFFFF));
                cairo_fill(cr);
                cairo_arc(cr, ex + 1, ey + 1, w * 0.05, 0, 2 * M_PI);
                setColour(cr, rgb(0x1A1A1A));
                cairo_fill(cr);
                // The small white glint goes up and to the right of the pupil's middle and must be
                // drawn last to stay visible.
                cairo_arc(cr, ex + 2.5, ey - 1.5, w * 0.015, 0, 2 * M_PI);
                setColour(cr, rgb(0xFFFFFF));
                cairo_fill(cr);
            }
        }
        cairo_arc(cr, w / 2, h * 0.67, w * 0.04, 0, 2 * M_PI);
        setColour(cr, rgb(0x3A1A0A));
        cairo_fill(cr);
        // Only the path differs by mood; colour, width and stroke below are shared. The sad mouth
        // is the top of a circle centred at 0.84 h and the smile the bottom of one at 0.74 h, so
        // both end up at about the same height on the face.
        if (mood == 2)
            cairo_arc_negative(cr, w / 2, h * 0.84, w * 0.08, M_PI * 1.9, M_PI * 1.1);
        else
            cairo_arc(cr, w / 2, h * 0.74, w * 0.08, M_PI * 0.15, M_PI * 0.85);
        setColour(cr, rgb(0x3A1A0A));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    };
    s.region("head", 110, 110, [head](cairo_t* cr, double w, double h) { head(cr, w, h, 0); });
    s.region("head_happy", 110, 110, [head](cairo_t* cr, double w, double h) { head(cr, w, h, 1); });
    s.region("head_sad", 110, 110, [head](cairo_t* cr, double w, double h) { head(cr, w, h, 2); });
    // One arm picture serves both sides: the slots armL and armR name the same attachment.
    s.region("arm", 34, 60, [fur, dark](cairo_t* cr, double w, double h) {
        roundedRect(cr, 3, 3, w - 6, h - 6, w / 2 - 3);
        setColour(cr, fur);
        cairo_fill_preserve(cr);
        setColour(cr, dark);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    });
    // The squirrel stands about 150 points tall at scale 1, beside the launcher.
    const double k = 0.62;
    // Parents are added before their children. With k = 0.62 the body is 34.1 above the root and
    // the head another 49.6 above the body, so a key on the body bone carries the head and arms
    // with it. The tail hangs from the root and does not follow the body.
    s.bone("root", "", 0, 0);
    s.bone("tail", "root", -55 * k, 60 * k, 0);
    s.bone("body", "root", 0, 55 * k);
    s.bone("head", "body", 0, 80 * k);
    s.bone("armL", "body", -40 * k, 20 * k);
    s.bone("armR", "body", 40 * k, 20 * k);
    s.slot("tail", "tail", "tail");
    s.slot("armL", "armL", "arm");
    s.slot("body", "body", "body");
    s.slot("head", "head", "head");
    s.slot("armR", "armR", "arm");
    // Attachments are scaled by the same k as the bones, which keeps the pictures in proportion to
    // the joints. The three heads share one offset and size, so swapping them does not move the
    // face.
    s.attachment("tail", "tail", 0, 40 * k, 120 * k, 160 * k);
    s.attachment("body", "body", 0, 0, 110 * k, 120 * k);
    s.attachment("head", "head", 0, 20 * k, 110 * k, 110 * k);
    // No slot starts with this head or the sad one; they appear only through the slotAttachment
    // keys below.
    s.attachment("head_happy", "head_happy", 0, 20 * k, 110 * k, 110 * k);
    s.attachment("head_sad", "head_sad", 0, 20 * k, 110 * k, 110 * k);
    s.attachment("arm", "arm", 0, 10 * k, 34 * k, 60 * k);
    s.animation("daiji", 1.6);
    breathe(s, "body", 1.6, 0.03);
    // Tail and head swing with the same timing, and each ends where it began, so the 1.6 second
    // animation can repeat without a jump.
    s.boneKeys("tail", "rotation", {{0, -6.0, "sineInOut"}, {0.8, 6.0, "sineInOut"}, {1.6, -6.0, ""}});
    s.boneKeys("head", "rotation", {{0, -3.0, "sineInOut"}, {0.8, 3.0, "sineInOut"}, {1.6, -3.0, ""}});
    s.animation("miaozhun", 0.6);
    // Two equal keys hold the arm still for the whole length.
    s.boneKeys("armL", "rotation", {{0, 150.0, ""}, {0.6, 150.0, ""}});
    s.boneKeys("armR", "rotation", {{0, -150.0, ""}, {0.6, -150.0, ""}});
    // These heights are not multiplied by k. They sit just above the head's rest height of 80 *
    // 0.62 = 49.6 and need changing by hand if k changes.
    s.boneKeys("head", "position", {{0, P(0, 52), "sineInOut"}, {0.3, P(0, 55), "sineInOut"}, {0.6, P(0, 52), ""}});
    s.animation("sheji", 0.35);
    // Starts squashed at (1.1, 0.85), stretches to (0.95, 1.08) at 0.2 and ends at normal scale.
    // The arms drop from 170 to 20 degrees in the same time, so start and end poses differ and
    // this one suits a single run.
    s.boneKeys("body", "scale", {{0, P(1.1, 0.85), "backOut"}, {0.2, P(0.95, 1.08), ""}, {0.35, P(1, 1), ""}});
    s.boneKeys("armL", "rotation", {{0, 170.0, "quadOut"}, {0.35, 20.0, ""}});
    s.boneKeys("armR", "rotation", {{0, -170.0, "quadOut"}, {0.35, -20.0, ""}});
    s.animation("gaoxing", 0.8);
    // A single key at time 0 puts the other head on for this animation.
    s.slotAttachment("head", {{0, "head_happy"}});
    // Moving the root lifts the whole figure by 26 units and sets it down again; quadOut going up
    // and quadIn coming down make it slow at the top.
    s.boneKeys("root", "position", {{0, P(0, 0), "quadOut"}, {0.4, P(0, 26), "quadIn"}, {0.8, P(0, 0), ""}});
    s.boneKeys("armL", "rotation", {{0, 120.0, "sineInOut"}, {0.4, 170.0, "sineInOut"}, {0.8, 120.0, ""}});
    s.boneKeys("armR", "rotation", {{0, -120.0, "sineInOut"}, {0.4, -170.0, "sineInOut"}, {0.8, -120.0, ""}});
    s.animation("ku", 1.0);
    s.slotAttachment("head", {{0, "head_sad"}});
    // Five keys, a quarter of a second apart, shake the head twice between -5 and 5 degrees.
    s.boneKeys("head", "rotation", {{0, -5.0, "sineInOut"}, {0.25, 5.0, "sineInOut"}, {0.5, -5.0, "sineInOut"}, {0.75, 5.0, "sineInOut"}, {1.0, -5.0, ""}});
    s.boneKeys("armL", "rotation", {{0, 40.0, ""}, {1.0, 40.0, ""}});
    s.boneKeys("armR", "rotation", {{0, -40.0, ""}, {1.0, -40.0, ""}});
    return s;
}

// A bird of one colour: sitting in its bubble or flying free.
Skel bird(const std::string& base, int colour, double size, bool flying, bool king)
{
    // Makes both kinds of bird. The colour index chooses the body colour and symbol, but the king
    // replaces the body with gold and wears a crown instead of the symbol, so for him the index
    // changes nothing visible. The flying flag decides which animations are written, not how the
    // bird looks.
    Skel s(base);
    const BubbleColour& c = bubbleColour(colour);
    Rgb body = king ? rgb(0xFFC21A) : c.colour;
    // c is a reference, yet capturing it by value copies the colour record into the lambda. The
    // region is square, so w alone is used for both directions.
    s.region("body", 160, 160, [body, c, king](cairo_t* cr, double w, double) {
        iconBird(cr, w / 2, w / 2, w * 0.42, body);
        if (king) {
            // A little crown for the bird king.
            cairo_move_to(cr, w * 0.38, w * 0.2);
            cairo_line_to(cr, w * 0.42, w * 0.06);
            cairo_line_to(cr, w * 0.5, w * 0.16);
            cairo_line_to(cr, w * 0.58, w * 0.04);
            cairo_line_to(cr, w * 0.64, w * 0.2);
            cairo_close_path(cr);
            setColour(cr, rgb(0xE8302E));
            cairo_fill(cr);
        } else {
            drawSymbol(cr, c.symbol, w * 0.46, w * 0.62, w * 0.09, darker(c.colour, 0.6));
        }
    });
    s.region("wing", 90, 60, [body](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, 4, h * 0.6);
        cairo_curve_to(cr, w * 0.3, 0, w * 0.8, 0, w - 4, h * 0.3);
        // The second curve ends exactly where the first began, so the outline meets without
        // closing the path.
        cairo_curve_to(cr, w * 0.7, h * 0.6, w * 0.4, h, 4, h * 0.6);
        linearFill(cr, 0, 0, 0, h, lighter(body, 0.35), darker(body, 0.2));
        cairo_fill_preserve(cr);
        setColour(cr, darker(body, 0.6));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    });
    // Scales everything from the 160 pixel drawing to the wanted size. At size 200, k is 1.25 and
    // the wing is 112.5 by 75; at size 120, k is 0.75 and the wing is 67.5 by 45.
    double k = size / 160;
    s.bone("root", "", 0, 0);
    s.bone("body", "root", 0, 0);
    s.bone("wing", "body", -10 * k, 0);
    s.slot("body", "body", "body");
    s.slot("wing", "wing", "wing");
    s.attachment("body", "body", 0, 0, size, size);
    s.attachment("wing", "wing", -20 * k, 0, 90 * k, 60 * k);
    if (flying) {
        // The king's flight has a different animation name from that of the other birds, so
        // whatever plays it must ask for the right one.
        const char* name = king ? "fei" : "feixiang";
        s.animation(name, 0.4);
        s.boneKeys("wing", "rotation", {{0, -40.0, "sineInOut"}, {0.2, 30.0, "sineInOut"}, {0.4, -40.0, ""}});
        // The body rises while the wing turns from -40 to 30 degrees and sinks as it turns back.
        // The bob is 6 * k, so 4.5 units at size 120.
        s.boneKeys("body", "position", {{0, P(0, 0), "sineInOut"}, {0.2, P(0, 6 * k), "sineInOut"}, {0.4, P(0, 0), ""}});
    } else {
        s.animation("daiji", 1.2);
        breathe(s, "body", 1.2, 0.04);
        s.boneKeys("wing", "rotation", {{0, 0.0, ""}, {1.2, 0.0, ""}});
        s.animation("dongyixia", 1.8);
        // Two hops, the second lower: at size 200 they reach 37.5 and then 22.5 units. The body is
        // down again at 1.0 and rests until 1.8, which puts a pause between repeats.
        s.boneKeys("body", "position", {{0, P(0, 0), "quadOut"}, {0.25, P(0, 30 * k), "quadIn"}, {0.5, P(0, 0), ""},
                                        {0.75, P(0, 18 * k), "quadIn"}, {1.0, P(0, 0), ""}, {1.8, P(0, 0), ""}});
        // Two quick flaps end at 0.6, during the first landing and the start of the second hop;
        // the wing then stays level.
        s.boneKeys("wing", "rotation", {{0, 0.0, "sineInOut"}, {0.15, -50.0, "sineInOut"}, {0.3, 10.0, "sineInOut"},
                                        {0.45, -50.0, "sineInOut"}, {0.6, 0.0, ""}, {1.8, 0.0, ""}});
    }
    return s;
}

Skel fountain()
{
    // Three jets and six drops reuse two small pictures. Each copy has its own bone and slot with
    // the same numbered name, and the key loops further down rebuild those names, so the counts of
    // 3 and 6 must match in both places.
    Skel s("Animations/fountain/skeleton");
    s.region("jet", 60, 200, [](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, w * 0.3, h);
        cairo_curve_to(cr, w * 0.1, h * 0.5, w * 0.3, h * 0.1, w * 0.5, 2);
        cairo_curve_to(cr, w * 0.7, h * 0.1, w * 0.9, h * 0.5, w * 0.7, h);
        cairo_close_path(cr);
        linearFill(cr, 0, 0, 0, h, rgb(0xFFFFFF, 0.9), rgb(0x6AC8FF, 0.7));
        cairo_fill(cr);
    });
    s.region("drop", 24, 30, [](cairo_t* cr, double w, double h) { iconDrop(cr, w / 2, h / 2, h * 0.45); });
    s.bone("root", "", 0, 0);
    for (int i = 0; i < 3; ++i) {
        std::string b = "jet" + std::to_string(i);
        // For i = 0, 1, 2 this gives x of -40, 0 and 40 with turns of -15, 0 and 15 degrees.
        s.bone(b, "root", (i - 1) * 40, 0, (i - 1) * 15);
        s.slot(b, b, "jet");
    }
    for (int i = 0; i < 6; ++i) {
        std::string b = "drop" + std::to_string(i);
        s.bone(b, "root", 0, 0);
        s.slot(b, b, "drop");
    }
    // The offset of 100 is half the jet's height of 200, which puts the jet's foot on its bone.
    // Scaling the bone then makes the water grow up from the ground instead of from its middle.
    s.attachment("jet", "jet", 0, 100, 60, 200);
    s.attachment("drop", "drop", 0, 0, 24, 30);
    s.animation("animation", 2.0);
    // The jets shoot up from 5 percent of their height and peak one after another at 0.5, 0.6 and
    // 0.7 seconds. All settle at 1.5 and sink back to their first scale at 2.0.
    for (int i = 0; i < 3; ++i)
        s.boneKeys("jet" + std::to_string(i), "scale", {{0, P(0.6, 0.05), "quadOut"}, {0.5 + i * 0.1, P(1, 1.2), "sineInOut"}, {1.5, P(1, 1), "quadIn"}, {2.0, P(0.6, 0.05), ""}});
    for (int i = 0; i < 6; ++i) {
        // Spreads the drops evenly to both sides: dx is -150, -90, -30, 30, 90 and 150. The first
        // one rises to (-90, 260) at 0.8 seconds, having covered 60 percent of its way across,
        // then falls to (-150, -40) at 2.0.
        double dx = (i - 2.5) * 60;
        s.boneKeys("drop" + std::to_string(i), "position", {{0, P(0, 0), "quadOut"}, {0.8, P(dx * 0.6, 260), "quadIn"}, {2.0, P(dx, -40), ""}});
    }
    return s;
}

// Wraps one ready-made picture as a skeleton with a single moving bone. The picture is scaled so
// that its width equals size and its height keeps the proportions: 160 by 200 at size 80 gives a
// factor of 0.5 and a height of 100.
Skel simple(const std::string& base, const std::string& artName, double size, const std::vector<std::string>& anims)
{
    Skel s(base);
    const Picture& p = art().get(artName);
    double sc = size / p.w;
    DrawFn d = p.draw;
    int pw = p.w, ph = p.h;
    // The region's pixel size is cut to whole numbers, while the attachment keeps the fraction: a
    // 120 by 100 picture at size 80 is drawn 66 pixels high and shown at 66.67.
    s.region("body", static_cast<int>(size), static_cast<int>(p.h * sc), [d, sc, pw, ph](cairo_t* cr, double, double) {
        cairo_scale(cr, sc, sc);
        // The drawing still receives its original width and height, since the scale on the context
        // already does the shrinking. Passing the smaller size too would shrink it twice.
        d(cr, pw, ph);
    });
    s.bone("root", "", 0, 0);
    s.bone("body", "root", 0, 0);
    s.slot("body", "body", "body");
    s.attachment("body", "body", 0, 0, size, p.h * sc);
    // Every name gets the same one second breathing motion, so a caller can ask for any of them.
    for (const auto& a : anims) {
        s.animation(a, 1.0);
        breathe(s, "body", 1.0, 0.05);
    }
    return s;
}

} // namespace

// Appends ten jobs that together write seventeen skeletons. Nothing is built here: each job
// creates its own Skel when it runs and passes it straight to emit(), so the jobs share no
// skeleton data and do not depend on their order.
void skeletonJobs(std::vector<Job>& jobs)
{
    jobs.push_back([](Output& out) { squirrel().emit(out); });
    jobs.push_back([](Output& out) { fountain().emit(out); });
    jobs.push_back([](Output& out) { bird("Animations/birdKing/skeleton", 0, 200, true, true).emit(out); });
    for (int c = 0; c < 6; ++c) {
        // c is captured by value, because the loop variable is gone by the time the job runs. One
        // job writes two birds of the same colour: c = 0 gives niaoA, sitting at size 200, and
        // feiniao1, flying at size 120; c = 5 gives niaoF and feiniao6.
        jobs.push_back([c](Output& out) {
            std::string letter(1, static_cast<char>('A' + c));
            bird("Animations/niao" + letter + "/skeleton", c, 200, false, false).emit(out);
            bird("Animations/feiniao" + std::to_string(c + 1), c, 120, true, false).emit(out);
        });
    }
    // The art lookup inside simple() also waits until the job runs, so the pictures named here
    // need to exist by then, not when the list is made.
    jobs.push_back([](Output& out) {
        simple("Animations/blackSpider/skeleton", "spider.png", 80, {"animation", "daiji"}).emit(out);
        simple("Animations/Hengxiao/skeleton", "PopColorT.png", 80, {"animation", "daiji"}).emit(out);
    });
}

} // namespace contentgen
