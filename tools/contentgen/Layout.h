/*
 * Declares the two halves of a layout and the functions that fill them. Nodes form a tree that
 * owns its children by value, while the timeline refers to them only by slash-separated name
 * paths, so a rename in the tree has to be repeated in the timeline. The four group functions at
 * the end append finished Layout values to a list, and emitLayout writes them one by one.
 */
#pragma once
// Builders for layout files (".csb"): a node tree and its timeline, written
// in the layout format of docs/formats.md.
#include "tools/contentgen/Json.h"
#include "tools/contentgen/Output.h"

#include <string>
#include <vector>

namespace contentgen {

// The TrueType font of dialog texts.
inline const char* kTextFont = "fonts/COCON.OTF";

// One node with its properties, children and needed files. The setters return the node itself so
// calls can be chained; copying a node copies its whole subtree.
class LNode {
public:
    LNode(std::string type, std::string name);

    LNode& pos(double x, double y);
    LNode& size(double w, double h);
    LNode& anchor(double x, double y);
    LNode& scale(double s);
    LNode& scale(double x, double y);
    LNode& rotation(double degrees);
    LNode& opacity(int o);
    LNode& visible(bool v);
    LNode& z(int z);
    LNode& tag(int t);
    LNode& color(int r, int g, int b);
    LNode& touch(bool enabled);
    LNode& set(const std::string& key, J value);
    // Adds a child and returns this node, so trees read top-down.
    LNode& add(LNode child);

    const std::string& name() const { return name_; }
    J json() const;
    // Every picture file the tree refers to.
    void collectFiles(std::vector<std::string>& out) const;

private:
    std::string type_, name_;
    // Must be an Object from the start: json merges its fields into the node's own.
    J props_ = J::object();
    // Sibling names are unique unless empty; add enforces this. The order is the order in the
    // file.
    std::vector<LNode> kids_;
    // Files of this node alone; collectFiles gathers those of the subtree.
    std::vector<std::string> files_;
    friend LNode Sprite(const std::string&, const std::string&, double, double);
    friend LNode Button(const std::string&, const std::string&, double, double, const std::string&, double);
    friend LNode Panel(const std::string&, double, double);
    friend LNode Loading(const std::string&, const std::string&, double, double, double);
    friend LNode ImageView(const std::string&, const std::string&, double, double);

public:
    // Needed after setting a file property by hand, since set does not look inside the value it is
    // given.
    void useFile(const std::string& f) { files_.push_back(f); }
};

J fileRef(const std::string& path);

LNode Node(const std::string& name, double x = 0, double y = 0);
LNode Sprite(const std::string& name, const std::string& file, double x, double y);
LNode ImageView(const std::string& name, const std::string& file, double x, double y);
LNode Button(const std::string& name, const std::string& file, double x, double y,
             const std::string& title = "", double titleSize = 40);
LNode Panel(const std::string& name, double w, double h);
LNode BmText(const std::string& name, const std::string& text, const std::string& font, double x, double y);
LNode Text(const std::string& name, const std::string& text, double size, double x, double y,
           double areaW = 0, double areaH = 0);
LNode Loading(const std::string& name, const std::string& file, double x, double y, double percent);
LNode Armature(const std::string& name, const std::string& exportJson, double x, double y, int movement = -1);
LNode Skeleton(const std::string& name, const std::string& base, double x, double y, const std::string& anim);
LNode Particle(const std::string& name, const std::string& plist, double x, double y);

// Collects motions as keys per target and property. Targets are stored as plain text and not
// compared with the node tree, so a misspelt path goes unnoticed here.
class Timeline {
public:
    void event(int frame, const std::string& name);
    void range(const std::string& name, int start, int end);
    // One key per frame and track: a second call for the same frame wins.
    void key(const std::string& target, const std::string& property, int frame, J value, const std::string& ease = "");
    void atLeast(int frame);
    int duration() const { return duration_; }
    // Looks at duration and tracks, not at the ranges or events.
    bool empty() const { return duration_ == 0 && tracks_.empty(); }
    J json() const;

    // Frequently used motions.
    void popIn(const std::string& target, int start, int end, double from = 0.2);
    void popOut(const std::string& target, int start, int end);
    void fadeIn(const std::string& target, int start, int end);
    void fadeOut(const std::string& target, int start, int end);
    void pulse(const std::string& target, int start, int end, double amount = 0.04);
    void spin(const std::string& target, int start, int end, double degrees = 360);
    void bob(const std::string& target, double x, double y, int start, int end, double dy = 8);
    // Sets a key with the ease "constant".
    void hold(const std::string& target, const std::string& property, int frame, J value);

private:
    struct Track {
        std::string target, property;
        // Kept in the order added, with no frame twice; json sorts a copy.
        std::vector<std::pair<int, J>> keys; // frame, key object
    };
    Track& track(const std::string& target, const std::string& property);
    // The highest frame passed to atLeast so far; events, ranges and new keys all raise it.
    int duration_ = 0;
    std::vector<std::pair<int, std::string>> events_;
    // Name, first frame, last frame. Ranges may overlap and share keys, as the shop's two opening
    // ranges do.
    std::vector<std::tuple<std::string, int, int>> ranges_;
    std::vector<Track> tracks_;
};

// Path is both the name of the output file and the name under which missing pictures are reported
// to the Output.
struct Layout {
    std::string path;
    LNode root;
    Timeline timeline;
    std::string json() const;
};

// Adds the layout file and checks that every picture it names is drawn.
void emitLayout(Output& out, const Layout& layout);

// Every layout of the game, grouped by where it is shown.
void levelLayouts(std::vector<Layout>& out);
void guideLayouts(std::vector<Layout>& out);
void mapLayouts(std::vector<Layout>& out);
void dialogLayouts(std::vector<Layout>& out);

} // namespace contentgen
