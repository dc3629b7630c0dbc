/*
 * Builds node trees and keyframe timelines in memory and turns them into layout JSON. The free
 * builder functions fill an LNode through its chained setters and record the files it needs; add
 * nests finished nodes; Timeline collects keys, ranges and events in any order and sorts keys and
 * events when printing. Layout::json joins the two parts, and emitLayout reports the recorded
 * files to the Output before adding the text.
 */
#include "tools/contentgen/Layout.h"

#include "tools/contentgen/Art.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

namespace contentgen {

LNode::LNode(std::string type, std::string name) : type_(std::move(type)), name_(std::move(name)) {}

// Like the setters below, this goes through set, so a second call replaces the first value and
// keeps the key's place in the file. That lets a caller override what a builder function has
// chosen.
LNode& LNode::pos(double x, double y) { return set("position", J::pair(x, y)); }
LNode& LNode::size(double w, double h) { return set("size", J::pair(w, h)); }
LNode& LNode::anchor(double x, double y) { return set("anchor", J::pair(x, y)); }
// A single factor is still written as a pair, so "scale" has the same shape here, in the two-value
// form and in the timeline keys.
LNode& LNode::scale(double s) { return set("scale", J::pair(s, s)); }
LNode& LNode::scale(double x, double y) { return set("scale", J::pair(x, y)); }
LNode& LNode::rotation(double d) { return set("rotation", d); }
LNode& LNode::opacity(int o) { return set("opacity", o); }
LNode& LNode::visible(bool v) { return set("visible", v); }
LNode& LNode::z(int z) { return set("z", z); }
LNode& LNode::tag(int t) { return set("tag", t); }
LNode& LNode::color(int r, int g, int b) { return set("color", J::rgb(r, g, b)); }
LNode& LNode::touch(bool e) { return set("touchEnabled", e); }
LNode& LNode::set(const std::string& key, J value)
{
    props_.set(key, std::move(value));
    return *this;
}

// Takes the child by value and returns the parent, so a child has to be complete before it is
// added; later changes to the caller's copy do not reach the tree. Timeline targets are paths of
// names such as "Panel_1/heart", so two siblings with one name would be ambiguous and stop the
// tool. Unnamed children are exempt.
LNode& LNode::add(LNode child)
{
    for (const auto& k : kids_)
        if (!child.name_.empty() && k.name_ == child.name_) {
            std::fprintf(stderr, "contentgen: two children named %s under %s\n", child.name_.c_str(), name_.c_str());
            std::abort();
        }
    kids_.push_back(std::move(child));
    return *this;
}

// Type and name come first, then the properties in the order they were set, then the children,
// printed by recursion. A property called "type" or "name" would replace the node's own value,
// because merge lets later keys win.
J LNode::json() const
{
    J j = J::object();
    j.set("type", type_);
    if (!name_.empty())
        j.set("name", name_);
    j.merge(props_);
    if (!kids_.empty()) {
        J kids = J::array();
        for (const auto& k : kids_)
            kids.push(k.json());
        j.set("children", kids);
    }
    return j;
}

// Appends this node's files and then those of its children, depth first. The list is neither
// cleared nor freed of duplicates, so a picture used twice appears twice.
void LNode::collectFiles(std::vector<std::string>& out) const
{
    out.insert(out.end(), files_.begin(), files_.end());
    for (const auto& k : kids_)
        k.collectFiles(out);
}

J fileRef(const std::string& path)
{
    J j = J::object();
    j.set("file", path);
    return j;
}

LNode Node(const std::string& name, double x, double y)
{
    LNode n("Node", name);
    n.pos(x, y);
    return n;
}

// The image property is what the layout file says; useFile is what emitLayout checks. Neither
// implies the other, so a builder has to do both.
LNode Sprite(const std::string& name, const std::string& file, double x, double y)
{
    LNode n("Sprite", name);
    n.pos(x, y).set("image", fileRef(file));
    n.useFile(file);
    return n;
}

LNode ImageView(const std::string& name, const std::string& file, double x, double y)
{
    LNode n("ImageView", name);
    n.pos(x, y).set("image", fileRef(file));
    n.useFile(file);
    return n;
}

LNode Button(const std::string& name, const std::string& file, double x, double y, const std::string& title,
             double titleSize)
{
    LNode n("Button", name);
    n.pos(x, y).set("normal", fileRef(file));
    n.useFile(file);
    // Without a caption the "title" object is left out altogether, and titleSize then has no
    // effect.
    if (!title.empty()) {
        J t = J::object();
        t.set("text", title).set("font", kTextFont).set("fontSize", titleSize).set("color", J::rgb(255, 255, 255));
        n.set("title", t);
    }
    return n;
}

LNode Panel(const std::string& name, double w, double h)
{
    LNode n("Panel", name);
    n.size(w, h);
    return n;
}

LNode BmText(const std::string& name, const std::string& text, const std::string& font, double x, double y)
{
    LNode n("TextBMFont", name);
    n.pos(x, y).set("text", text).set("font", font);
    n.useFile(font);
    return n;
}

// The text starts out brown; a later color call replaces that, as whiteLabel does. areaH and the
// centring count only when areaW is above 0. The font is written but not passed to useFile, so
// emitLayout does not check for it.
LNode Text(const std::string& name, const std::string& text, double size, double x, double y, double areaW,
           double areaH)
{
    LNode n("Text", name);
    n.pos(x, y).set("text", text).set("font", kTextFont).set("fontSize", size);
    n.set("color", J::rgb(110, 60, 30));
    if (areaW > 0) {
        n.set("areaSize", J::pair(areaW, areaH)).set("hAlign", "center").set("vAlign", "center");
    }
    return n;
}

LNode Loading(const std::string& name, const std::string& file, double x, double y, double percent)
{
    LNode n("LoadingBar", name);
    n.pos(x, y).set("image", fileRef(file)).set("percent", percent).set("direction", "left");
    n.useFile(file);
    return n;
}

LNode Armature(const std::string& name, const std::string& exportJson, double x, double y, int movement)
{
    LNode n("Armature", name);
    n.pos(x, y).set("file", exportJson).set("movement", movement);
    n.useFile(exportJson);
    return n;
}

LNode Skeleton(const std::string& name, const std::string& base, double x, double y, const std::string& anim)
{
    // The file property keeps the base path without an extension, while the recorded file has one:
    // base "a/b" is written as "a/b" and required as "a/b.json".
    LNode n("Skeleton", name);
    n.pos(x, y).set("file", base).set("animation", anim).set("loop", true);
    n.useFile(base + ".json");
    return n;
}

LNode Particle(const std::string& name, const std::string& plist, double x, double y)
{
    LNode n("Particle", name);
    n.pos(x, y).set("file", plist);
    n.useFile(plist);
    return n;
}

// Finds the track for this target and property or appends an empty one, so tracks are printed in
// order of first use. The reference points into tracks_ and holds only until another track is
// added; key uses it at once.
Timeline::Track& Timeline::track(const std::string& target, const std::string& property)
{
    for (auto& t : tracks_)
        if (t.target == target && t.property == property)
            return t;
    tracks_.push_back(Track{target, property, {}});
    return tracks_.back();
}

// The duration only ever grows, so motions can be added in any order.
void Timeline::atLeast(int frame) { duration_ = std::max(duration_, frame); }

void Timeline::event(int frame, const std::string& name)
{
    events_.emplace_back(frame, name);
    atLeast(frame);
}

void Timeline::range(const std::string& name, int start, int end)
{
    ranges_.emplace_back(name, start, end);
    atLeast(end);
}

// Every motion below ends up here. The frame, value and optional ease form one object, so
// replacing a key also replaces its ease. Without an ease the field is left out.
void Timeline::key(const std::string& target, const std::string& property, int frame, J value, const std::string& ease)
{
    J k = J::object();
    k.set("frame", frame).set("value", std::move(value));
    if (!ease.empty())
        k.set("ease", ease);
    Track& t = track(target, property);
    // A later key on the same frame replaces the earlier one.
    for (auto& existing : t.keys)
        if (existing.first == frame) {
            // Returning before atLeast is fine: the key being replaced has already stretched the
            // duration to this frame.
            existing.second = k;
            return;
        }
    t.keys.emplace_back(frame, std::move(k));
    atLeast(frame);
}

void Timeline::popIn(const std::string& target, int start, int end, double from)
{
    // Scale reaches full size at two thirds of the span and opacity at one third: for 0 to 30 that
    // is frames 20 and 10. The division is whole-numbered, so with a span of 1 both middle frames
    // fall on start and replace the first keys.
    int mid = start + (end - start) * 2 / 3;
    key(target, "scale", start, J::pair(from, from), "backOut");
    key(target, "scale", mid, J::pair(1.0, 1.0));
    key(target, "opacity", start, 0, "quadOut");
    key(target, "opacity", start + (end - start) / 3, 255);
    // No key lies on the end frame itself, so the duration has to be stretched by hand.
    atLeast(end);
}

void Timeline::popOut(const std::string& target, int start, int end)
{
    key(target, "scale", start, J::pair(1.0, 1.0), "backIn");
    key(target, "scale", end, J::pair(0.2, 0.2));
    // The target stays opaque for the first half: for 210 to 235 the fade starts at 222, as 25 / 2
    // gives 12.
    key(target, "opacity", start + (end - start) / 2, 255, "quadIn");
    key(target, "opacity", end, 0);
}

void Timeline::fadeIn(const std::string& target, int start, int end)
{
    key(target, "opacity", start, 0, "sineOut");
    key(target, "opacity", end, 255);
}

void Timeline::fadeOut(const std::string& target, int start, int end)
{
    key(target, "opacity", start, 255, "sineIn");
    key(target, "opacity", end, 0);
}

// Starts and ends at scale 1, so the range can repeat without a jump. With amount 0.05 over 120 to
// 200 the peak is 1.05 at frame 160.
void Timeline::pulse(const std::string& target, int start, int end, double amount)
{
    int mid = (start + end) / 2;
    key(target, "scale", start, J::pair(1.0, 1.0), "sineInOut");
    key(target, "scale", mid, J::pair(1 + amount, 1 + amount), "sineInOut");
    key(target, "scale", end, J::pair(1.0, 1.0));
}

void Timeline::spin(const std::string& target, int start, int end, double degrees)
{
    key(target, "rotation", start, 0.0);
    key(target, "rotation", end, degrees);
}

// The keys hold full positions, not offsets, so x and y must be the place where the target rests.
void Timeline::bob(const std::string& target, double x, double y, int start, int end, double dy)
{
    int mid = (start + end) / 2;
    key(target, "position", start, J::pair(x, y), "sineInOut");
    key(target, "position", mid, J::pair(x, y + dy), "sineInOut");
    key(target, "position", end, J::pair(x, y));
}

void Timeline::hold(const std::string& target, const std::string& property, int frame, J value)
{
    key(target, property, frame, std::move(value), "constant");
}

// Sorts copies, so the timeline itself stays as it was built and can still be extended. The stable
// sort keeps events on the same frame in the order they were added. Ranges and tracks are not
// sorted.
J Timeline::json() const
{
    J t = J::object();
    t.set("duration", duration_);
    J ev = J::array();
    auto events = events_;
    std::stable_sort(events.begin(), events.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [f, n] : events) {
        J e = J::object();
        e.set("frame", f).set("name", n);
        ev.push(e);
    }
    t.set("events", ev);
    J an = J::array();
    for (const auto& [n, s, e] : ranges_) {
        J a = J::object();
        a.set("name", n).set("start", s).set("end", e);
        an.push(a);
    }
    t.set("animations", an);
    J tr = J::array();
    for (const auto& track : tracks_) {
        auto keys = track.keys;
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        J ks = J::array();
        for (const auto& k : keys)
            ks.push(k.second);
        J o = J::object();
        o.set("target", track.target).set("property", track.property).set("keys", ks);
        tr.push(o);
    }
    t.set("tracks", tr);
    return t;
}

// A timeline with duration 0 and no tracks is left out, which gives a still layout such as the
// task card. The text is indented by one space per level.
std::string Layout::json() const
{
    J j = J::object();
    j.set("type", "bubble.layout").set("version", 1).set("root", root.json());
    if (!timeline.empty())
        j.set("timeline", timeline.json());
    return j.dump(1);
}

// Each recorded file is required under the layout's path, so the Output knows which layout asked
// for it.
void emitLayout(Output& out, const Layout& layout)
{
    std::vector<std::string> files;
    layout.root.collectFiles(files);
    for (const auto& f : files)
        out.require(f, layout.path);
    out.add(layout.path, layout.json());
}

} // namespace contentgen
