// The content lint: every picture, sheet frame, layout child, timeline range,
// armature movement, frame event, skeleton animation, font and particle file
// that the game asks for (listed in content/manifest/) must be in the built
// content tree. A missing item is named, not just counted.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as stored, which the signature checks in checkFile need. A file that
// can't be opened reads as an empty string, so callers test exists() first where the difference
// matters.
std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Splits on runs of whitespace, so extra blanks add no empty words and a blank line gives an empty
// list. Names with spaces therefore can't appear in a manifest line.
std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// Expands the first {a,b,c}, {1..7} or {A..F} group of a line, recursively.
std::vector<std::string> expand(const std::string& line)
{
    // Each choice replaces the first group and the result is expanded again, so several groups
    // multiply with the leftmost varying slowest: "{A..B} {x,y}" gives "A x", "A y", "B x", "B y".
    // The recursion ends because a line without a group returns itself.
    size_t open = line.find('{');
    if (open == std::string::npos)
        return {line};
    size_t close = line.find('}', open);
    // An opening brace without a closing one is kept as plain text.
    if (close == std::string::npos)
        return {line};
    std::string body = line.substr(open + 1, close - open - 1);
    std::vector<std::string> choices;
    size_t dots = body.find("..");
    // A comma makes the group a list even when it also contains two dots.
    if (dots != std::string::npos && body.find(',') == std::string::npos) {
        std::string a = body.substr(0, dots), b = body.substr(dots + 2);
        // Letters count by character, anything else by number. {A..C} gives A, B, C, while {8..12}
        // gives 8 to 12. Both ends are included, leading zeros are lost, and a range that runs
        // backwards gives no lines.
        if (a.size() == 1 && b.size() == 1 && !std::isdigit(static_cast<unsigned char>(a[0]))) {
            for (char c = a[0]; c <= b[0]; ++c)
                choices.emplace_back(1, c);
        } else {
            for (int i = std::atoi(a.c_str()); i <= std::atoi(b.c_str()); ++i)
                choices.push_back(std::to_string(i));
        }
    } else {
        // An empty part before a comma is kept, so "a{,b}" gives "a" and "ab".
        std::stringstream ss(body);
        for (std::string part; std::getline(ss, part, ',');)
            choices.push_back(part);
    }
    std::vector<std::string> out;
    for (const auto& c : choices)
        for (const auto& rest : expand(line.substr(0, open) + c + line.substr(close + 1)))
            out.push_back(rest);
    return out;
}

// Checks manifest lines against one content tree and gathers problems instead of stopping at the
// first. Parsed JSON and sheet frame names are cached for the object's lifetime, so after a change
// to the tree a new object is needed; lintTree makes one for each call.
class ContentLint {
public:
    explicit ContentLint(fs::path root) : root_(std::move(root)) {}

    // Checks one manifest line; `where` names the line in the problems.
    void check(const std::string& line, const std::string& where)
    {
        std::vector<std::string> w = words(line);
        // Blank lines are accepted, which includes comment lines once lintTree has cut them at the
        // '#'.
        if (w.empty())
            return;
        const std::string& kind = w[0];
        // The count includes the kind word itself. A short line is reported here and then skipped,
        // so w[1] and later words are read only when present; surplus words are ignored.
        auto need = [&](size_t n) {
            if (w.size() < n)
                problem(where, "malformed line: " + line);
            return w.size() >= n;
        };
        if (kind == "file") {
            if (need(2))
                checkFile(w[1], where);
        } else if (kind == "frame") {
            if (need(2) && !inAnySheet(w[1]))
                problem(where, "sprite frame " + w[1] + " is in none of the level sheets");
        } else if (kind == "sheetframe") {
            if (need(3) && !sheetFrames(w[1]).count(w[2]))
                problem(where, "sprite frame " + w[2] + " is not in " + w[1]);
        } else if (kind == "layout") {
            if (need(2))
                checkLayout(w[1], where);
        } else if (kind == "node") {
            if (need(3))
                checkNode(w[1], w[2], where);
        } else if (kind == "frames") {
            // atoi reads a word that is no number as 0, so a misspelt number is not reported as
            // such.
            if (need(4))
                checkFrames(w[1], std::atoi(w[2].c_str()), std::atoi(w[3].c_str()), where);
        } else if (kind == "event") {
            if (need(4))
                checkLayoutEvent(w[1], std::atoi(w[2].c_str()), w[3], where);
        } else if (kind == "armature") {
            if (need(3))
                checkArmature(w[1], std::atoi(w[2].c_str()), where);
        } else if (kind == "armevent") {
            if (need(4))
                checkArmatureEvent(w[1], std::atoi(w[2].c_str()), w[3], where);
        } else if (kind == "skeleton") {
            // Only the base path is required. The words after it are animation names, and with
            // none of them just the skeleton's files and regions are checked.
            if (need(2))
                checkSkeleton(w[1], std::vector<std::string>(w.begin() + 2, w.end()), where);
        } else if (kind == "font") {
            if (need(2))
                checkFont(w[1], where);
        } else if (kind == "particle") {
            if (need(2))
                checkParticle(w[1], where);
        } else {
            // A misspelt kind has to be a problem, or its line would silently check nothing.
            problem(where, "unknown manifest item: " + line);
        }
    }

    const std::vector<std::string>& problems() const { return problems_; }

private:
    void problem(const std::string& where, const std::string& what) { problems_.push_back(where + ": " + what); }

    // An empty file counts as missing. The error_code overloads keep a failed lookup from
    // throwing, and testing for a regular file first matters because file_size returns a huge
    // value on failure, which would pass the test for more than 0.
    bool exists(const std::string& rel) const
    {
        std::error_code ec;
        return fs::is_regular_file(root_ / rel, ec) && fs::file_size(root_ / rel, ec) > 0;
    }

    void checkFile(const std::string& rel, const std::string& where)
    {
        if (!exists(rel)) {
            problem(where, "missing file " + rel);
            return;
        }
        std::string head = readFile(root_ / rel).substr(0, 8);
        auto ends = [&](const char* e) { return rel.size() >= 4 && rel.compare(rel.size() - 4, 4, e) == 0; };
        // Kinds without a signature test, such as .csb or .fnt, pass once they exist and are not
        // empty.
        bool ok = true;
        if (ends(".png"))
            ok = head.rfind("\x89PNG", 0) == 0;
        else if (ends(".mp3"))
            ok = head.rfind("ID3", 0) == 0 || (head.size() > 1 && static_cast<unsigned char>(head[0]) == 0xFF &&
                                              (static_cast<unsigned char>(head[1]) & 0xE0) == 0xE0);
        else if (ends(".ogg"))
            ok = head.rfind("OggS", 0) == 0;
        else if (ends(".wav"))
            ok = head.rfind("RIFF", 0) == 0;
        else if (ends(".xml") || ends("plist"))
            ok = head.rfind("<?xml", 0) == 0;
        if (!ok)
            problem(where, rel + " is not a valid file of its kind");
    }

    // Returns null for a file that is missing, doesn't parse or isn't an object, and caches that
    // null too, so a bad file is read once. The map owns the documents and never drops one, so
    // returned pointers, and the values inside them, stay valid as long as the lint object.
    const rapidjson::Document* json(const std::string& rel)
    {
        auto it = json_.find(rel);
        if (it != json_.end())
            return it->second.get();
        auto doc = std::make_unique<rapidjson::Document>();
        if (!exists(rel))
            doc.reset();
        else if (doc->Parse(readFile(root_ / rel).c_str()).HasParseError() || !doc->IsObject())
            doc.reset();
        // Taken before the move, because doc is empty afterwards.
        const rapidjson::Document* p = doc.get();
        json_[rel] = std::move(doc);
        return p;
    }

    // The returned reference stays valid while other sheets are added, since std::map doesn't move
    // its elements.
    const std::set<std::string>& sheetFrames(const std::string& plist)
    {
        auto it = frames_.find(plist);
        if (it != frames_.end())
            return it->second;
        // The entry is created before parsing, so a missing or broken sheet is remembered as an
        // empty set. Each frame looked up in it is then reported as missing.
        std::set<std::string>& names = frames_[plist];
        tinyxml2::XMLDocument doc;
        if (!exists(plist) || doc.Parse(readFile(root_ / plist).c_str()) != tinyxml2::XML_SUCCESS)
            return names;
        // A property list holds one dict whose children alternate between a key and its value, so
        // a value is found as a later sibling of its key.
        const tinyxml2::XMLElement* dict = doc.RootElement() ? doc.RootElement()->FirstChildElement("dict") : nullptr;
        for (const tinyxml2::XMLElement* e = dict ? dict->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
            // GetText returns null for an empty element, so it is tested before a string is built
            // from it.
            if (std::string(e->Name()) == "key" && e->GetText() && std::string(e->GetText()) == "frames") {
                const tinyxml2::XMLElement* framesDict = e->NextSiblingElement("dict");
                // Only keys directly inside the frames dict are names. The keys that describe a
                // single frame lie one dict deeper and are not visited.
                for (const tinyxml2::XMLElement* k = framesDict ? framesDict->FirstChildElement("key") : nullptr; k;
                     k = k->NextSiblingElement("key"))
                    if (k->GetText())
                        names.insert(k->GetText());
            }
        }
        return names;
    }

    bool inAnySheet(const std::string& frame)
    {
        // A frame line names no sheet, so these are searched in turn and one hit is enough. A
        // frame that lives in another sheet needs a sheetframe line.
        for (const char* sheet : {"CellSprite.plist", "gameWord.plist", "LineBall.plist", "GameUI.plist", "Effects.plist"})
            if (sheetFrames(sheet).count(frame))
                return true;
        return false;
    }

    // The layout's root node; when the file is missing the problem names
    // what the manifest line asked of it.
    const rapidjson::Value* layoutRoot(const std::string& layout, const std::string& where, const std::string& wanted)
    {
        // Callers return at once on null, since the problem is already recorded here and a second
        // one would only repeat it.
        const rapidjson::Document* doc = json(layout);
        // The order of the tests matters: RapidJSON's operator[] requires the member to exist and
        // GetString requires a string, so each access follows its own check.
        if (!doc || !doc->HasMember("type") || !(*doc)["type"].IsString() ||
            std::string((*doc)["type"].GetString()) != "bubble.layout" || !doc->HasMember("root")) {
            problem(where, "layout " + layout + " is missing or not a layout file (asked for " + wanted + ")");
            return nullptr;
        }
        return &(*doc)["root"];
    }

    // Looks at direct children only and takes the first with the name. Children without a string
    // name are passed over.
    static const rapidjson::Value* child(const rapidjson::Value& node, const std::string& name)
    {
        if (!node.HasMember("children") || !node["children"].IsArray())
            return nullptr;
        for (const auto& c : node["children"].GetArray())
            if (c.HasMember("name") && c["name"].IsString() && name == c["name"].GetString())
                return &c;
        return nullptr;
    }

    // Walks one level for each path segment, starting below the root, so the root's own name is
    // not part of the path. "Panel_1/Button_4" finds Panel_1 among the root's children, then
    // Button_4 among its children. A missing segment ends the loop with null, and an empty path
    // gives the root.
    static const rapidjson::Value* findPath(const rapidjson::Value& root, const std::string& path)
    {
        const rapidjson::Value* node = &root;
        std::stringstream ss(path);
        for (std::string seg; node && std::getline(ss, seg, '/');)
            node = child(*node, seg);
        return node;
    }

    void checkNode(const std::string& layout, const std::string& path, const std::string& where)
    {
        const rapidjson::Value* root = layoutRoot(layout, where, "its child " + path);
        if (root && !findPath(*root, path))
            problem(where, "layout " + layout + " has no child " + path);
    }

    // An integer duration wins, even over later keys. Without one the end is the highest frame of
    // any key or event: keys at 0 and 40 with an event at 55 give 55. A timeline with neither ends
    // at 0.
    int timelineEnd(const rapidjson::Value& tl)
    {
        int end = 0;
        if (tl.HasMember("duration") && tl["duration"].IsInt())
            return tl["duration"].GetInt();
        if (tl.HasMember("tracks") && tl["tracks"].IsArray())
            for (const auto& t : tl["tracks"].GetArray())
                if (t.HasMember("keys") && t["keys"].IsArray())
                    for (const auto& k : t["keys"].GetArray())
                        if (k.HasMember("frame") && k["frame"].IsInt())
                            end = std::max(end, k["frame"].GetInt());
        if (tl.HasMember("events") && tl["events"].IsArray())
            for (const auto& e : tl["events"].GetArray())
                if (e.HasMember("frame") && e["frame"].IsInt())
                    end = std::max(end, e["frame"].GetInt());
        return end;
    }

    // Both ends belong to the range, so "0 285" needs a timeline that reaches at least frame 285.
    // A negative start or a reversed range is reported with the same message.
    void checkFrames(const std::string& layout, int first, int last, const std::string& where)
    {
        if (!layoutRoot(layout, where, "frames " + std::to_string(first) + " to " + std::to_string(last)))
            return;
        // Not null here: layoutRoot has just accepted the same file, and this call returns the
        // cached document.
        const rapidjson::Document* doc = json(layout);
        if (!doc->HasMember("timeline") || timelineEnd((*doc)["timeline"]) < last || first < 0 || first > last)
            problem(where, "layout " + layout + " has no timeline covering frames " + std::to_string(first) + " to " +
                               std::to_string(last));
    }

    void checkLayoutEvent(const std::string& layout, int frame, const std::string& name, const std::string& where)
    {
        if (!layoutRoot(layout, where, "its frame event " + name))
            return;
        const rapidjson::Document* doc = json(layout);
        bool found = false;
        // Name and frame must match in the same event; the right name at another frame doesn't
        // count.
        if (doc->HasMember("timeline") && (*doc)["timeline"].HasMember("events"))
            for (const auto& e : (*doc)["timeline"]["events"].GetArray())
                found = found || (e["frame"].GetInt() == frame && name == e["name"].GetString());
        if (!found)
            problem(where, "layout " + layout + " has no frame event " + name + " at frame " + std::to_string(frame));
    }

    // Every picture, font and animation the layout names, and every node its
    // timeline animates.
    void checkLayout(const std::string& layout, const std::string& where)
    {
        const rapidjson::Value* root = layoutRoot(layout, where, "the whole file");
        if (!root)
            return;
        walkRefs(*root, layout, where);
        const rapidjson::Document* doc = json(layout);
        if (doc->HasMember("timeline") && (*doc)["timeline"].HasMember("tracks"))
            for (const auto& t : (*doc)["timeline"]["tracks"].GetArray()) {
                std::string target = t["target"].GetString();
                // Track targets are paths below the root, as in node lines. An empty target names
                // no node and is skipped.
                if (!target.empty() && !findPath(*root, target))
                    problem(where, "layout " + layout + " animates a missing node " + target);
            }
    }

    // A reference may hold a file, a frame or both, and each one present is checked.
    void imageRef(const rapidjson::Value& ref, const std::string& layout, const std::string& where)
    {
        if (!ref.IsObject())
            return;
        if (ref.HasMember("file") && !exists(ref["file"].GetString()))
            problem(where, "layout " + layout + " names a missing picture " + ref["file"].GetString());
        if (ref.HasMember("frame")) {
            std::string frame = ref["frame"].GetString();
            // A reference that names its sheet is checked against that sheet alone, even if
            // another one has the frame. Without a sheet, the level sheets are searched as for a
            // frame line.
            bool ok = ref.HasMember("plist") ? sheetFrames(ref["plist"].GetString()).count(frame) > 0 : inAnySheet(frame);
            if (!ok)
                problem(where, "layout " + layout + " names a missing sprite frame " + frame);
        }
    }

    // Visits the node and then its children, depth first, so problems come out in the layout's own
    // order. All of them carry the manifest line that asked for the layout.
    void walkRefs(const rapidjson::Value& node, const std::string& layout, const std::string& where)
    {
        for (const char* k : {"image", "normal", "pressed", "disabled", "bgImage"})
            if (node.HasMember(k))
                imageRef(node[k], layout, where);
        std::string type = node.HasMember("type") ? node["type"].GetString() : "";
        // An absent or empty name is no reference and passes. The suffix serves nodes that store a
        // path without its extension.
        auto named = [&](const char* key, const std::string& suffix) {
            if (node.HasMember(key) && node[key].IsString() && std::string(node[key].GetString()).size() > 0 &&
                !exists(std::string(node[key].GetString()) + suffix))
                problem(where, "layout " + layout + " names a missing " + type + " file " + node[key].GetString() + suffix);
        };
        // Text nodes keep their file under "font", the others under "file". A ProjectNode's layout
        // is only tested for existence; its own references are checked when a manifest line asks
        // for that layout.
        if (type == "TextBMFont" || type == "Text" || type == "Armature" || type == "Particle" || type == "ProjectNode")
            named(type == "Text" || type == "TextBMFont" ? "font" : "file", "");
        // A Skeleton node stores the base path, so "x/skeleton" is looked up as "x/skeleton.json".
        // The atlas and picture are covered by a skeleton manifest line.
        if (type == "Skeleton")
            named("file", ".json");
        if (node.HasMember("title") && node["title"].HasMember("font"))
            if (!std::string(node["title"]["font"].GetString()).empty() && !exists(node["title"]["font"].GetString()))
                problem(where, "layout " + layout + " names a missing button font " + node["title"]["font"].GetString());
        if (node.HasMember("children") && node["children"].IsArray())
            for (const auto& c : node["children"].GetArray())
                walkRefs(c, layout, where);
    }

    // The shared entry test for both armature checks. It records the problem itself, so on null
    // they return without adding another.
    const rapidjson::Document* armature(const std::string& base, const std::string& where)
    {
        const rapidjson::Document* doc = json(base + ".ExportJson");
        if (!doc || !doc->HasMember("movements") || !(*doc)["movements"].IsArray() || !doc->HasMember("bones")) {
            problem(where, "armature " + base + ".ExportJson is missing or not an armature");
            return nullptr;
        }
        return doc;
    }

    // The count is a number of movements, not the highest index: 3 asks for movements 0, 1 and 2.
    // More than that in the file is fine.
    void checkArmature(const std::string& base, int count, const std::string& where)
    {
        const rapidjson::Document* doc = armature(base, where);
        if (!doc)
            return;
        // The check goes on after a missing picture, so one run lists everything wrong with the
        // armature.
        if (!exists(base + "0.png"))
            problem(where, "missing file " + base + "0.png");
        int have = static_cast<int>((*doc)["movements"].Size());
        if (have < count)
            problem(where, "armature " + base + " has movements 0.." + std::to_string(have - 1) + ", the game plays up to " +
                               std::to_string(count - 1));
        // A missing sheet yields an empty set, and then each display of each bone is reported.
        const std::set<std::string>& frames = sheetFrames(base + "0.plist");
        for (const auto& b : (*doc)["bones"].GetArray())
            if (b.HasMember("displays"))
                for (const auto& d : b["displays"].GetArray())
                    if (!frames.count(d.GetString()))
                        problem(where, "armature " + base + " shows a frame missing from " + base + "0.plist: " + d.GetString());
    }

    void checkArmatureEvent(const std::string& base, int movement, const std::string& name, const std::string& where)
    {
        const rapidjson::Document* doc = armature(base, where);
        if (!doc)
            return;
        const auto& moves = (*doc)["movements"];
        bool found = false;
        // Movements count from 0. The bounds test comes first because RapidJSON doesn't allow an
        // index past the end of an array.
        if (movement >= 0 && movement < static_cast<int>(moves.Size()) && moves[movement].HasMember("events"))
            for (const auto& e : moves[movement]["events"].GetArray())
                found = found || name == e["name"].GetString();
        if (!found)
            problem(where, "armature " + base + " movement " + std::to_string(movement) + " has no frame event " + name);
    }

    void checkSkeleton(const std::string& base, const std::vector<std::string>& anims, const std::string& where)
    {
        const rapidjson::Document* doc = json(base + ".json");
        if (!doc || !doc->HasMember("animations") || !doc->HasMember("bones") || !doc->HasMember("slots")) {
            problem(where, "skeleton " + base + ".json is missing or not a skeleton");
            // Without a usable skeleton the animation and attachment lookups below have nothing to
            // read, so the check ends here.
            return;
        }
        if (!exists(base + ".png"))
            problem(where, "missing file " + base + ".png");
        if (!exists(base + ".atlas")) {
            problem(where, "missing file " + base + ".atlas");
        } else {
            std::set<std::string> regions;
            std::istringstream in(readFile(root_ / (base + ".atlas")));
            std::string line;
            std::getline(in, line); // the page picture
            // What remains after dropping blank lines, indented lines and lines with a colon are
            // the region names: "head" is kept, while "size: 64,64" and "  xy: 2, 2" are skipped.
            while (std::getline(in, line))
                if (!line.empty() && line[0] != ' ' && line.find(':') == std::string::npos)
                    regions.insert(line);
            // Only attachments that name a region are compared. With the atlas missing this is not
            // reached, so that one fault isn't repeated for each attachment.
            if (doc->HasMember("attachments"))
                for (const auto& a : (*doc)["attachments"].GetObject())
                    if (a.value.HasMember("region") && !regions.count(a.value["region"].GetString()))
                        problem(where, "skeleton " + base + " uses a region missing from its atlas: " + a.value["region"].GetString());
        }
        for (const auto& a : anims)
            if (!(*doc)["animations"].HasMember(a.c_str()))
                problem(where, "skeleton " + base + " has no animation " + a);
    }

    // Reads the text form of a BMFont file. A font passes with an existing page picture and all
    // ten digits; other characters are not required.
    void checkFont(const std::string& rel, const std::string& where)
    {
        if (!exists(rel)) {
            problem(where, "missing font " + rel);
            return;
        }
        std::istringstream in(readFile(root_ / rel));
        std::set<int> ids;
        std::string page;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("page ", 0) == 0) {
                size_t f = line.find("file=\"");
                // The marker file=" is six characters long, so the name starts at f + 6 and runs
                // to the next quote: file="zi.png" gives zi.png.
                if (f != std::string::npos)
                    page = line.substr(f + 6, line.find('"', f + 6) - f - 6);
            }
            // The trailing blank keeps the "chars count=" line out, which would otherwise match as
            // well.
            if (line.rfind("char ", 0) == 0) {
                size_t id = line.find("id=");
                if (id != std::string::npos)
                    ids.insert(std::atoi(line.c_str() + id + 3));
            }
        }
        // The page name is relative to the font, so "fonts/zi.fnt" looks in "fonts/". For a path
        // without a slash rfind returns npos, which wraps to 0 when 1 is added and leaves the
        // folder empty.
        std::string dir = rel.substr(0, rel.rfind('/') + 1);
        if (page.empty() || !exists(dir + page))
            problem(where, "font " + rel + " has no page picture");
        // The ids are character codes, so the digits are 48 to 57. The break reports a font once,
        // however many digits it lacks.
        for (int d = '0'; d <= '9'; ++d)
            if (!ids.count(d)) {
                problem(where, "font " + rel + " lacks the digits");
                break;
            }
    }

    void checkParticle(const std::string& rel, const std::string& where)
    {
        tinyxml2::XMLDocument doc;
        // Parsing has to succeed before the root element is asked for, and the || order ensures
        // it.
        if (!exists(rel) || doc.Parse(readFile(root_ / rel).c_str()) != tinyxml2::XML_SUCCESS || !doc.RootElement()) {
            problem(where, "particle file " + rel + " is missing or not a property list");
            return;
        }
        std::string texture;
        const tinyxml2::XMLElement* dict = doc.RootElement()->FirstChildElement("dict");
        // The texture name is the element right after its key. If the key is absent or its value
        // empty, the name stays empty and is reported below.
        for (const tinyxml2::XMLElement* k = dict ? dict->FirstChildElement("key") : nullptr; k; k = k->NextSiblingElement("key"))
            if (k->GetText() && std::string(k->GetText()) == "textureFileName" && k->NextSiblingElement() &&
                k->NextSiblingElement()->GetText())
                texture = k->NextSiblingElement()->GetText();
        std::string dir = rel.substr(0, rel.rfind('/') + 1);
        // The texture may be given from the content root or relative to the particle file; either
        // place is enough.
        if (texture.empty() || (!exists(texture) && !exists(dir + texture)))
            problem(where, "particle file " + rel + " names a missing texture " + texture);
    }

    fs::path root_;
    // Kept in the order the checks ran, which the tests rely on when they compare whole lists.
    std::vector<std::string> problems_;
    std::map<std::string, std::unique_ptr<rapidjson::Document>> json_;
    std::map<std::string, std::set<std::string>> frames_;
};

// Lints the tree against manifest text; each problem names its manifest line.
std::vector<std::string> lintTree(const fs::path& root, const std::string& manifest, const std::string& name)
{
    // A new object for each call starts with empty caches, so a tree edited between two calls is
    // read again.
    ContentLint lint(root);
    std::istringstream in(manifest);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        // Counts blank and comment lines too, so the number in a problem matches the line in the
        // manifest file, starting at 1.
        ++n;
        size_t hash = line.find('#');
        // Comments are cut before expansion, so braces inside one don't multiply the line.
        if (hash != std::string::npos)
            line.resize(hash);
        // Lines expanded from one manifest line all report its number; the message tells which
        // item is meant.
        for (const auto& l : expand(line))
            lint.check(l, name + ":" + std::to_string(n));
    }
    return lint.problems();
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (const auto& l : lines)
        s += "  " + l + "\n";
    return s;
}

void copyInto(const fs::path& from, const fs::path& to, const std::string& rel)
{
    // copy_file doesn't create folders, so the parent must exist first.
    fs::create_directories((to / rel).parent_path());
    fs::copy_file(from / rel, to / rel, fs::copy_options::overwrite_existing);
}

// Changes the first occurrence only. A text that isn't found fails the test, since the lint would
// otherwise run on an unedited file; that failure leaves just this helper, not the calling test.
void replaceIn(const fs::path& file, const std::string& from, const std::string& to)
{
    std::string text = readFile(file);
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    // The temporary stream closes at the end of this statement, so the new text is on disk before
    // the next lint reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

} // namespace

TEST(ContentLint, EveryItemTheGameAsksForIsInTheBuiltTree)
{
    fs::path manifests = fs::path(BUBBLE_SOURCE_DIR) / "content" / "manifest";
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(manifests))
        if (e.path().extension() == ".txt")
            files.push_back(e.path());
    // Directory order is unspecified, so sorting keeps the report the same between runs.
    std::sort(files.begin(), files.end());
    // Without this an empty folder would give no problems and the test would pass having checked
    // nothing.
    ASSERT_FALSE(files.empty()) << "no manifest in " << manifests;
    std::vector<std::string> problems;
    for (const auto& f : files) {
        auto p = lintTree(BUBBLE_CONTENT, readFile(f), f.filename().string());
        problems.insert(problems.end(), p.begin(), p.end());
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " content items are missing from " << BUBBLE_CONTENT << ":\n"
                                  << joined(problems);
}

TEST(ContentLint, ExpandsRangesAndLists)
{
    EXPECT_EQ(expand("file BG/BG{1..3}.png"),
              (std::vector<std::string>{"file BG/BG1.png", "file BG/BG2.png", "file BG/BG3.png"}));
    // Two groups of two choices each give four lines.
    EXPECT_EQ(expand("skeleton A/niao{A..B}/s {x,y}").size(), 4u);
    EXPECT_EQ(expand("node L.csb Panel_1/{a,b}")[1], "node L.csb Panel_1/b");
}

// A tiny tree made of real generated files: it passes, and once items are
// taken away the lint names exactly those items.
TEST(ContentLint, NamesEveryItemThatWasTakenAway)
{
    const fs::path built = BUBBLE_CONTENT;
    // The process id keeps test runs going on at the same time out of each other's folder, and
    // remove_all clears what an earlier run with the same id may have left.
    const fs::path tiny = fs::temp_directory_path() / ("bubble_lint_" + std::to_string(::getpid()));
    fs::remove_all(tiny);
    for (const char* rel : {"Sounds/shoot.mp3", "CSBs/StartLayer.csb", "CSBs/Laohuji.csb",
                            "Animations/radial/xuanzhuanhuojian.ExportJson", "Animations/radial/xuanzhuanhuojian0.plist",
                            "Animations/radial/xuanzhuanhuojian0.png", "Animations/songshu/skeleton.json",
                            "Animations/songshu/skeleton.atlas", "Animations/songshu/skeleton.png", "CellSprite.plist",
                            "CellSprite.png"})
        copyInto(built, tiny, rel);
    const std::string manifest = "file Sounds/shoot.mp3\n"
                                 "node CSBs/StartLayer.csb Panel_1/{Button_4,Button_1}\n"
                                 "frames CSBs/StartLayer.csb 0 285\n"
                                 "event CSBs/Laohuji.csb 15 enter\n"
                                 "armature Animations/radial/xuanzhuanhuojian 3\n"
                                 "armevent Animations/radial/xuanzhuanhuojian 1 radicalaction\n"
                                 "skeleton Animations/songshu/skeleton daiji ku\n"
                                 "frame PopColor1.png\n";
    // The untouched tree must pass first; only then can the later problems be put down to the
    // edits.
    EXPECT_EQ(lintTree(tiny, manifest, "tiny"), std::vector<std::string>{});

    fs::remove(tiny / "Sounds/shoot.mp3");
    // Names are changed rather than cut out, so the files still parse and only the renamed item
    // goes missing. Button_1 on the same manifest line must still be found.
    replaceIn(tiny / "CSBs/StartLayer.csb", "\"name\": \"Button_4\"", "\"name\": \"Button_9\"");
    replaceIn(tiny / "Animations/radial/xuanzhuanhuojian.ExportJson", "\"radicalaction\"", "\"other\"");
    replaceIn(tiny / "Animations/songshu/skeleton.json", "\"ku\":", "\"kx\":");
    replaceIn(tiny / "CellSprite.plist", "<key>PopColor1.png</key>", "<key>PopColorX.png</key>");
    std::vector<std::string> problems = lintTree(tiny, manifest, "tiny");
    const std::vector<std::string> expected = {
        "tiny:1: missing file Sounds/shoot.mp3",
        "tiny:2: layout CSBs/StartLayer.csb has no child Panel_1/Button_4",
        "tiny:6: armature Animations/radial/xuanzhuanhuojian movement 1 has no frame event radicalaction",
        "tiny:7: skeleton Animations/songshu/skeleton has no animation ku",
        "tiny:8: sprite frame PopColor1.png is in none of the level sheets",
    };
    EXPECT_EQ(problems, expected) << joined(problems);
    fs::remove_all(tiny);
}

// The game's own code is the other list of what it asks for: every content
// path written out whole in a game source file must be in the tree too.
TEST(ContentLint, EveryContentPathWrittenInTheGameCodeIsBuilt)
{
    // Matches a quoted literal that is a path as a whole; group 1 is the path without its quotes.
    // Names with a placeholder such as % don't match, as that character isn't in the set. The raw
    // string needs its own delimiter because the pattern itself contains a closing parenthesis
    // followed by a quote.
    const std::regex literal(R"re("([A-Za-z0-9_/().-]+\.(png|plist|csb|ExportJson|json|atlas|fnt|OTF|mp3|ogg|wav|fsh|xml))")re");
    // A set, so a path used in many places is checked and reported once.
    std::set<std::string> paths;
    for (const char* dir : {"board", "cells", "level_ui", "progress", "app", "platform", "rewards"}) {
        fs::path root = fs::path(BUBBLE_SOURCE_DIR) / dir;
        if (!fs::exists(root))
            continue;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h")
                continue;
            std::string text = readFile(e.path());
            for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
                paths.insert((*it)[1].str());
        }
    }
    // Finding no path at all would otherwise pass as a clean result.
    ASSERT_FALSE(paths.empty()) << "no content path found in the game code; is the pattern broken?";
    std::string manifest;
    for (const auto& p : paths) {
        // A bare picture name may be asked for as a file or as a sheet frame.
        bool bare = p.find('/') == std::string::npos && p.size() > 4 && p.compare(p.size() - 4, 4, ".png") == 0;
        // A picture name without a folder counts as a sheet frame only if no such file lies at the
        // content root. "PopColor1.png" without a file becomes a frame line, while "fonts/zi.fnt"
        // is always a file line.
        bool isFile = fs::exists(fs::path(BUBBLE_CONTENT) / p);
        manifest += (bare && !isFile ? "frame " : "file ") + p + "\n";
    }
    // The line number in these problems counts the sorted paths of the generated text, not lines
    // of a source file; the path in the message is what to search for.
    std::vector<std::string> problems = lintTree(BUBBLE_CONTENT, manifest, "game code");
    EXPECT_TRUE(problems.empty()) << problems.size() << " paths in the game code are not in the tree:\n" << joined(problems);
}
