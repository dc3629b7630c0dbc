// Checks the four committed level files: their formats, the rules every
// layout keeps, and the order in which the tutorial pages bring in each kind.

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Both the highest level number readEntries accepts and the number of levels expected. The section
// tests split it into seven runs of forty, so the two must change together.
constexpr int kLevels = 280;
// Width of each row string. Odd rows are written at this width too, although their last slot is
// unusable.
constexpr int kColumns = 12;

// One overlay lying on a board cell; row and col count from 0, like the indexes of Level::rows.
struct Special {
    int row = 0;
    int col = 0;
    std::string type;
};

// One level merged from the four files, each of which fills its own fields. Goal type 1 is freeing
// birds and 2 is collecting water; the default 0 is neither, so a level without a layout entry
// fails the goal check.
struct Level {
    int goalType = 0;
    int steps = 0;
    std::vector<std::string> rows;
    std::vector<Special> specials;
    std::array<int, 3> stars{};
    std::string preset;

    // Anything outside the stored rows reads as '0', the code for an empty slot, so callers can
    // probe neighbours across the border without bounds checks of their own.
    char at(int row, int col) const
    {
        if (row < 0 || row >= static_cast<int>(rows.size()) || col < 0 ||
            col >= static_cast<int>(rows[row].size())) {
            return '0';
        }
        return rows[row][col];
    }
    // Matches by prefix because some types carry a suffix: "double" finds "double3". rfind with
    // position 0 tries only the start of the string.
    bool hasOverlay(int row, int col, const std::string& prefix) const
    {
        return std::any_of(specials.begin(), specials.end(), [&](const Special& s) {
            return s.row == row && s.col == col && s.type.rfind(prefix, 0) == 0;
        });
    }
};

// What went wrong while reading, so that one bad entry names itself.
struct LevelSet {
    // Keyed by level number. An entry is created when any of the files first mentions that level.
    std::map<int, Level> levels;
    std::vector<std::string> errors;
};

// A file that cannot be opened gives an empty string, which readEntries reports as missing.
std::string readText(const std::string& name)
{
    std::ifstream in(std::string(BUBBLE_SOURCE_DIR) + "/content/xml/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses one file like the game does: from memory, one child of the root per
// entry, "level" as the first attribute.
template <typename Visit>
void readEntries(const std::string& name, LevelSet& set, Visit visit)
{
    const std::string text = readText(name);
    tinyxml2::XMLDocument doc;
    if (text.empty() || doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        set.errors.push_back(name + ": missing or not well-formed XML");
        return;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || !root->FirstChildElement()) {
        set.errors.push_back(name + ": no entries under the root element");
        return;
    }
    // Kept per file: a number may occur once in each of the four files, but not twice in one.
    std::set<int> seen;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const tinyxml2::XMLAttribute* first = e->FirstAttribute();
        int level = 0;
        if (!first || std::strcmp(first->Name(), "level") != 0 ||
            first->QueryIntValue(&level) != tinyxml2::XML_SUCCESS) {
            set.errors.push_back(name + ": an entry does not start with a numeric \"level\"");
            continue;
        }
        // The insert runs only for numbers in range and fails on a repeat, so the first entry of a
        // level is kept and later ones are reported.
        if (level < 1 || level > kLevels || !seen.insert(level).second) {
            set.errors.push_back(name + ": level " + std::to_string(level) + " out of range or repeated");
            continue;
        }
        // Indexing the map creates the level or finds the one an earlier file began, which is how
        // the files merge in whatever order they are read. Rejected entries never get this far and
        // leave no empty level behind.
        visit(level, *e, set.levels[level]);
    }
}

void readLayouts(LevelSet& set)
{
    readEntries("Tindleweft.xml", set, [&](int level, const tinyxml2::XMLElement& e, Level& out) {
        const std::string where = "Tindleweft.xml level " + std::to_string(level);
        if (e.QueryIntAttribute("gameType", &out.goalType) != tinyxml2::XML_SUCCESS ||
            e.QueryIntAttribute("target", &out.steps) != tinyxml2::XML_SUCCESS) {
            set.errors.push_back(where + ": gameType or target missing");
        }
        // Each child element is one row, top row first. An empty element still adds an empty
        // string, so the rows below keep their numbers and the width check reports it.
        for (const tinyxml2::XMLElement* row = e.FirstChildElement(); row; row = row->NextSiblingElement()) {
            out.rows.push_back(row->GetText() ? row->GetText() : "");
        }
    });
}

void readSpecials(LevelSet& set)
{
    readEntries("levelSpecial.xml", set, [&](int level, const tinyxml2::XMLElement& e, Level& out) {
        // A missing attribute keeps the value of the previous child.
        Special current;
        for (const tinyxml2::XMLElement* c = e.FirstChildElement(); c; c = c->NextSiblingElement()) {
            // The query leaves its target alone when the attribute is absent. A child with row 4,
            // col 2, type nail followed by one with only col 9 thus gives a second nail at row 4,
            // col 9.
            c->QueryIntAttribute("row", &current.row);
            c->QueryIntAttribute("col", &current.col);
            if (const char* type = c->Attribute("type")) {
                current.type = type;
            }
            // As the type carries over, this catches children ahead of the first one that names a
            // type, and a type written as an empty string.
            if (current.type.empty()) {
                set.errors.push_back("levelSpecial.xml level " + std::to_string(level) + ": entry without type");
            }
            out.specials.push_back(current);
        }
    });
}

void readScores(LevelSet& set)
{
    readEntries("BubbleScore.xml", set, [&](int level, const tinyxml2::XMLElement& e, Level& out) {
        // The three thresholds are the three attributes after "level", by position.
        const tinyxml2::XMLAttribute* a = e.FirstAttribute()->Next();
        // The attribute before these exists, because readEntries rejects entries that do not start
        // with "level". A missing or non-numeric value ends only this level's visit; its remaining
        // thresholds stay 0 and fail the star test as well.
        for (int i = 0; i < 3; ++i) {
            if (!a || a->QueryIntValue(&out.stars[i]) != tinyxml2::XML_SUCCESS) {
                set.errors.push_back("BubbleScore.xml level " + std::to_string(level) +
                                     ": needs three integer thresholds after \"level\"");
                return;
            }
            a = a->Next();
        }
    });
}

void readPresets(LevelSet& set)
{
    readEntries("PopDead.xml", set, [&](int level, const tinyxml2::XMLElement& e, Level& out) {
        for (const tinyxml2::XMLElement* c = e.FirstChildElement(); c; c = c->NextSiblingElement()) {
            const char* text = c->GetText();
            if (!text || !*text) {
                set.errors.push_back("PopDead.xml level " + std::to_string(level) + ": empty launcher entry");
                continue;
            }
            // Only the first character of each child counts: children "3", "5" and "1" make the
            // preset "351", in firing order.
            out.preset += text[0];
        }
    });
}

const LevelSet& levelSet()
{
    // Built on the first call and then shared by all the tests, so the files are parsed once. The
    // readers write separate fields, so their order does not matter.
    static const LevelSet set = [] {
        LevelSet s;
        readLayouts(s);
        readSpecials(s);
        readScores(s);
        readPresets(s);
        return s;
    }();
    return set;
}

const Level& level(int number)
{
    // at() throws for a level that no file mentioned, so the calling test fails instead of
    // checking default values.
    return levelSet().levels.at(number);
}

bool isColour(char k) { return k >= '1' && k <= '6'; }
// Birds run parallel to the colours, 16 codes higher: 'A' (65) goes with '1' (49) and 'F' (70)
// with '6' (54). The tests subtract 16 to get a bird's colour.
bool isBird(char k) { return k >= 'A' && k <= 'F'; }

// The six neighbours of a slot on the offset grid (odd rows sit half a cell right).
std::vector<std::pair<int, int>> neighbours(int r, int c)
{
    // Slot (3,4) touches columns 4 and 5 in the rows above and below, while slot (2,4) touches 3
    // and 4. Some of the six may lie off the board, so callers filter them with slotUsable or read
    // them through at().
    if (r & 1) {
        return {{r - 1, c}, {r - 1, c + 1}, {r, c - 1}, {r, c + 1}, {r + 1, c}, {r + 1, c + 1}};
    }
    return {{r - 1, c - 1}, {r - 1, c}, {r, c - 1}, {r, c + 1}, {r + 1, c - 1}, {r + 1, c}};
}

// Checks the column only: 0 to 11 on even rows, 0 to 10 on odd ones. Row limits are left to the
// caller, and reachableCells uses that to work on a row below the layout.
bool slotUsable(int r, int c) { return c >= 0 && c < kColumns && !((r & 1) && c == kColumns - 1); }

// Visits the occupied cells row by row from the top. A return inside the callback skips just that
// cell and cannot stop the walk, which is why callers collect their results in captured flags and
// counters.
template <typename Each>
void forEachCell(const Level& l, Each each)
{
    for (int r = 0; r < static_cast<int>(l.rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(l.rows[r].size()); ++c) {
            if (l.rows[r][c] != '0') {
                each(r, c, l.rows[r][c]);
            }
        }
    }
}

struct Introduction {
    const char* name;
    int firstLevel;
    // Asked about one cell at a time, with its row, column and code; overlay kinds ignore the code
    // and look the position up in the level.
    std::function<bool(const Level&, int, int, char)> present;
};

const std::vector<Introduction>& introductions()
{
    // strchr would also match a terminating zero, but rows are built from C strings and cannot
    // hold one. The lambda keeps only the pointer, which is fine for string literals.
    const auto kind = [](const char* codes) {
        return [codes](const Level&, int, int, char k) { return std::strchr(codes, k) != nullptr; };
    };
    const auto overlay = [](const char* prefix) {
        return [prefix](const Level& l, int r, int c, char) { return l.hasOverlay(r, c, prefix); };
    };
    // A new kind needs its entry here and also its code in the list of known kinds, or its type
    // string in the overlay test. The table is static, so pointers to its entries stay valid.
    static const std::vector<Introduction> table = {
        {"bomb", 4, kind("K")},          {"spirit", 8, overlay("spirit")},
        {"stone", 10, kind("s")},        {"vine", 15, kind("T")},
        {"nail", 20, overlay("nail")},   {"missile", 25, kind("GHgh")},
        {"chameleon", 30, kind("c")},    {"turntable", 41, kind("R")},
        {"pinecone", 61, kind("P")},     {"spider", 81, kind("S")},
        {"cloud", 91, overlay("cloud")}, {"transparent", 101, kind("N")},
        {"spirit house", 121, kind("w")}, {"ice", 141, overlay("ice")},
        {"firecracker", 161, kind("b")}, {"egg", 181, kind("e")},
        {"double layer", 201, overlay("double")}, {"radial rocket", 221, kind("789a")},
        {"bat", 241, overlay("bat")},
    };
    return table;
}

bool levelHas(const Level& l, const Introduction& intro)
{
    bool found = false;
    forEachCell(l, [&](int r, int c, char k) { found = found || intro.present(l, r, c, k); });
    return found;
}

TEST(LevelFiles, AllFourFilesParseInTheGameFormat)
{
    const LevelSet& set = levelSet();
    // Reading problems surface only in this test; the others work on whatever entries were
    // accepted.
    for (const std::string& e : set.errors) {
        ADD_FAILURE() << e;
    }
    // Accepted numbers lie between 1 and 280, so a count of 280 proves that none is missing and
    // level(n) cannot throw below.
    ASSERT_EQ(set.levels.size(), static_cast<std::size_t>(kLevels));
    for (int n = 1; n <= kLevels; ++n) {
        const Level& l = level(n);
        EXPECT_TRUE(l.goalType == 1 || l.goalType == 2) << "level " << n;
        EXPECT_GT(l.steps, 0) << "level " << n;
        EXPECT_GE(l.rows.size(), 1u) << "level " << n;
        EXPECT_LE(l.rows.size(), 60u) << "level " << n;
        for (const std::string& row : l.rows) {
            EXPECT_EQ(row.size(), static_cast<std::size_t>(kColumns)) << "level " << n << " row " << row;
        }
    }
}

TEST(LevelFiles, RowStringsHoldOnlyKindsThatBelongOnTheBoard)
{
    // Launcher-only kinds ('M', '!', 't', 'Z') and the lineless missiles
    // 'I', 'J', 'i', 'j' have no place in a layout.
    const std::string known = "0123456ABCDEFGHghKPTbwRNcesS789a";
    for (int n = 1; n <= kLevels; ++n) {
        forEachCell(level(n), [&](int r, int c, char k) {
            EXPECT_NE(known.find(k), std::string::npos) << "level " << n << " (" << r << "," << c << ") '" << k << "'";
        });
    }
}

TEST(LevelFiles, OddRowsLeaveTheLastColumnEmpty)
{
    for (int n = 1; n <= kLevels; ++n) {
        const Level& l = level(n);
        // The searches over neighbours leave this slot out through slotUsable, so a cell here
        // would never count as attached.
        for (std::size_t r = 1; r < l.rows.size(); r += 2) {
            EXPECT_EQ(l.at(static_cast<int>(r), 11), '0') << "level " << n << " row " << r;
        }
    }
}

TEST(LevelFiles, EveryCellHangsFromTheTopRow)
{
    // A cell cut off from the top would fall at the first check, freeing its
    // bird for nothing.
    for (int n = 1; n <= kLevels; ++n) {
        const Level& l = level(n);
        std::set<std::pair<int, int>> hung;
        std::vector<std::pair<int, int>> todo;
        for (int c = 0; c < kColumns; ++c) {
            if (l.at(0, c) != '0') {
                hung.insert({0, c});
                todo.push_back({0, c});
            }
        }
        while (!todo.empty()) {
            const auto [r, c] = todo.back();
            todo.pop_back();
            for (const auto& nb : neighbours(r, c)) {
                // The insert has to come last: it marks the slot as hung, which must happen only
                // for usable, occupied ones.
                if (slotUsable(nb.first, nb.second) && l.at(nb.first, nb.second) != '0' && hung.insert(nb).second) {
                    todo.push_back(nb);
                }
            }
        }
        int loose = 0;
        forEachCell(l, [&](int r, int c, char) { loose += hung.count({r, c}) ? 0 : 1; });
        EXPECT_EQ(loose, 0) << "level " << n;
    }
}

TEST(LevelFiles, TurntableRingsStayInsideTheLayout)
{
    int turntables = 0;
    for (int n = 1; n <= kLevels; ++n) {
        const Level& l = level(n);
        const int rows = static_cast<int>(l.rows.size());
        forEachCell(l, [&](int r, int c, char k) {
            if (k != 'R') {
                return;
            }
            ++turntables;
            // All six slots must exist, though they may be empty. That rules out the first and
            // last rows, columns 0 and 11 on even rows, and columns 0 and 10 on odd rows: (3,10)
            // would need (3,11).
            for (const auto& [rr, cc] : neighbours(r, c)) {
                EXPECT_TRUE(rr >= 0 && rr < rows && slotUsable(rr, cc))
                    << "level " << n << " turntable (" << r << "," << c << ") ring slot (" << rr << "," << cc << ")";
            }
        });
    }
    // Without a turntable on any level the loop above would check nothing and pass.
    EXPECT_GT(turntables, 0);
}

TEST(LevelFiles, GoalsAreReachable)
{
    for (int n = 1; n <= kLevels; ++n) {
        const Level& l = level(n);
        if (l.goalType == 1) {
            int birds = 0;
            forEachCell(l, [&](int r, int c, char k) {
                if (!isBird(k)) {
                    return;
                }
                ++birds;
                // Two neighbours of its colour: one shot beside them frees it.
                int ring = 0;
                for (const auto& [rr, cc] : neighbours(r, c)) {
                    const char m = l.at(rr, cc);
                    // For bird 'B' both '2' and another 'B' count. Slots off the board read as
                    // '0', which matches no bird's colour.
                    ring += (m == k - 16 || m == k) ? 1 : 0;
                }
                EXPECT_GE(ring, 2) << "level " << n << " bird (" << r << "," << c << ")";
            });
            EXPECT_GT(birds, 0) << "bird level " << n << " has no bird";
        } else {
            // Water comes from emptied top-row slots: a gap at the start would
            // hand out drops for nothing.
            for (int c = 0; c < kColumns; ++c) {
                EXPECT_TRUE(isColour(l.at(0, c))) << "water level " << n << " top row column " << c;
            }
        }
    }
}

// The colour a cell matches with; iced cells and specials never match.
char matchColour(const Level& l, int r, int c)
{
    // Empty slots also come out as '0', so callers must treat that result as "no colour" and never
    // compare two of them as a match.
    const char k = l.at(r, c);
    if (l.hasOverlay(r, c, "ice")) {
        return '0';
    }
    return isBird(k) ? static_cast<char>(k - 16) : (isColour(k) ? k : '0');
}

TEST(LevelFiles, NoLevelAfterTheFirstLessonsFallsToOneBurst)
{
    // Bursting any one group (a shot makes two into three) must leave a bird
    // hanging, and must not empty six top-row slots of a water level.
    for (int n = 4; n <= kLevels; ++n) {
        const Level& l = level(n);
        // Shared by all starting cells of the level, so each group is examined once, from its
        // first cell in reading order.
        std::set<std::pair<int, int>> seen;
        forEachCell(l, [&](int r, int c, char) {
            const char colour = matchColour(l, r, c);
            if (colour == '0' || seen.count({r, c})) {
                return;
            }
            std::vector<std::pair<int, int>> group = {{r, c}};
            seen.insert({r, c});
            // The group is its own work queue: matching neighbours are appended while it is
            // walked. It is indexed because push_back may move the elements and invalidate
            // iterators.
            for (std::size_t i = 0; i < group.size(); ++i) {
                for (const auto& nb : neighbours(group[i].first, group[i].second)) {
                    if (slotUsable(nb.first, nb.second) && !seen.count(nb) &&
                        matchColour(l, nb.first, nb.second) == colour) {
                        seen.insert(nb);
                        group.push_back(nb);
                    }
                }
            }
            // A single cell and the shot make only two, which is no burst.
            if (group.size() < 2) {
                return;
            }
            const std::set<std::pair<int, int>> gone(group.begin(), group.end());
            if (l.goalType == 2) {
                // Only burst cells in row 0 are counted, and the hanging search below is skipped,
                // since a water level has no birds to keep.
                const auto top = std::count_if(group.begin(), group.end(), [](const auto& s) { return s.first == 0; });
                EXPECT_LT(top, 6) << "water level " << n << ": one burst at (" << r << "," << c << ") fills the goal";
                return;
            }
            std::set<std::pair<int, int>> hung;
            std::vector<std::pair<int, int>> todo;
            // Searches from the top as EveryCellHangsFromTheTopRow does, but treats the burst
            // cells as empty, so whatever hung only from them is left out.
            for (int cc = 0; cc < kColumns; ++cc) {
                if (l.at(0, cc) != '0' && !gone.count({0, cc})) {
                    hung.insert({0, cc});
                    todo.push_back({0, cc});
                }
            }
            while (!todo.empty()) {
                const auto [tr, tc] = todo.back();
                todo.pop_back();
                for (const auto& nb : neighbours(tr, tc)) {
                    if (slotUsable(nb.first, nb.second) && l.at(nb.first, nb.second) != '0' && !gone.count(nb) &&
                        hung.insert(nb).second) {
                        todo.push_back(nb);
                    }
                }
            }
            // A bird counts as left only if it is still attached; those in the burst group or cut
            // off by it are missing from the hung set.
            bool birdLeft = false;
            forEachCell(l, [&](int br, int bc, char k) { birdLeft = birdLeft || (isBird(k) && hung.count({br, bc})); });
            EXPECT_TRUE(birdLeft) << "level " << n << ": bursting the group at (" << r << "," << c
                                  << ") frees every bird";
        });
    }
}

TEST(LevelFiles, WaterLevelsAreMixedInFromTheFirstSection)
{
    for (int section = 0; section < 7; ++section) {
        int water = 0;
        // Section 0 covers levels 1 to 40 and section 6 levels 241 to 280.
        for (int n = section * 40 + 1; n <= section * 40 + 40; ++n) {
            water += level(n).goalType == 2 ? 1 : 0;
        }
        EXPECT_GE(water, 5) << "section " << section + 1;
        EXPECT_LE(water, 20) << "section " << section + 1;
    }
}

TEST(LevelFiles, StarThresholdsIncrease)
{
    for (int n = 1; n <= kLevels; ++n) {
        const auto& s = level(n).stars;
        EXPECT_GT(s[0], 0) << "level " << n;
        EXPECT_LT(s[0], s[1]) << "level " << n;
        EXPECT_LT(s[1], s[2]) << "level " << n;
    }
}

TEST(LevelFiles, OverlaysSitOnCellsThatCanCarryThem)
{
    for (int n = 1; n <= kLevels; ++n) {
        const Level& l = level(n);
        for (const Special& s : l.specials) {
            const std::string where = "level " + std::to_string(n) + " (" + std::to_string(s.row) + "," +
                                      std::to_string(s.col) + ") " + s.type;
            // A row outside the layout reads as '0' and is caught below, even though slotUsable
            // looks only at the column.
            const char k = l.at(s.row, s.col);
            EXPECT_TRUE(slotUsable(s.row, s.col) && k != '0') << where << ": no cell there";
            // Types are compared whole here, while hasOverlay matches prefixes, so a misspelt
            // longer name is reported instead of passing for the real overlay.
            if (s.type == "spirit" || s.type == "nail" || s.type == "bat" || s.type == "ice" || s.type == "cloud") {
                EXPECT_TRUE(isColour(k)) << where;
            } else if (s.type.rfind("double", 0) == 0) {
                // The layer shows another colour, which the cell takes when peeled.
                ASSERT_EQ(s.type.size(), 7u) << where;
                // "double4" on a '2' cell passes, "double2" does not. The length check above
                // guarantees that index 6 exists.
                EXPECT_TRUE(isColour(s.type[6]) && isColour(k) && s.type[6] != k) << where;
            } else {
                ADD_FAILURE() << where << ": unknown special string";
            }
        }
    }
}

TEST(LevelFiles, EachKindFirstAppearsOnItsTutorialLevelAndKeepsComingBack)
{
    for (const Introduction& intro : introductions()) {
        int first = 0;
        // Stops at the first level that has the kind. If none does, first stays 0 and the
        // comparison fails.
        for (int n = 1; n <= kLevels && first == 0; ++n) {
            first = levelHas(level(n), intro) ? n : 0;
        }
        EXPECT_EQ(first, intro.firstLevel) << intro.name;
        // After its page, it turns up again at least once in every twenty levels.
        int last = intro.firstLevel;
        for (int n = intro.firstLevel + 1; n <= kLevels; ++n) {
            if (levelHas(level(n), intro)) {
                last = n;
            }
            // A kind last seen on level 41 must return by level 61, where the gap would reach 20.
            // At the end of the game it must have appeared on level 261 or later.
            EXPECT_LT(n - last, 20) << intro.name << " missing from levels " << last + 1 << ".." << n;
            // Leaves after the first gap that is too long; otherwise each further level would
            // report the same absence.
            if (n - last >= 20) {
                break;
            }
        }
    }
}

TEST(LevelFiles, BoardsKeepFewColoursEarlyAndGroupsThatMatch)
{
    for (int n = 1; n <= kLevels; ++n) {
        const Level& l = level(n);
        std::set<char> colours;
        int colourCells = 0;
        int lone = 0;
        forEachCell(l, [&](int r, int c, char k) {
            if (!isColour(k) && !isBird(k)) {
                return;
            }
            const char own = isBird(k) ? static_cast<char>(k - 16) : k;
            colours.insert(own);
            if (isBird(k)) {
                return;
            }
            // From here on only plain colour cells are counted. Birds add their colour to the set
            // above and can be company for a cell, but are never counted as lone themselves.
            ++colourCells;
            bool joined = false;
            for (const auto& [rr, cc] : neighbours(r, c)) {
                const char m = l.at(rr, cc);
                joined = joined || m == own || (isBird(m) && m - 16 == own);
            }
            lone += joined ? 0 : 1;
        });
        EXPECT_LE(colours.size(), n <= 9 ? 3u : 6u) << "level " << n;
        // At most one colour cell in ten may stand alone, written as a product to avoid rounding:
        // 45 cells allow 4 lone ones, as 50 would exceed 45.
        EXPECT_LE(lone * 10, colourCells) << "level " << n << ": too many lone colour cells";
    }
}

TEST(LevelFiles, LayoutsAreMirrorSymmetric)
{
    for (int n = 1; n <= kLevels; ++n) {
        const Level& l = level(n);
        forEachCell(l, [&](int r, int c, char) {
            // Even rows have twelve slots, so column 2 pairs with 9; odd rows have eleven, so it
            // pairs with 8. Only occupancy is compared, so the two cells may hold different kinds.
            const int mirror = (r & 1) ? 10 - c : 11 - c;
            EXPECT_NE(l.at(r, mirror), '0') << "level " << n << " (" << r << "," << c << ")";
        });
    }
}

TEST(LevelFiles, BoardsGrowThroughEachSectionUpToSixtyRows)
{
    std::size_t deepest = 0;
    for (int section = 0; section < 7; ++section) {
        // Sums the rows of a section's first ten and last ten levels, 1 to 10 against 31 to 40 in
        // the first. Comparing sums lets a single late level be shallower than an early one.
        int early = 0;
        int late = 0;
        for (int i = 0; i < 10; ++i) {
            early += static_cast<int>(level(section * 40 + 1 + i).rows.size());
            late += static_cast<int>(level(section * 40 + 31 + i).rows.size());
        }
        EXPECT_GT(late, early) << "section " << section + 1;
    }
    for (int n = 1; n <= kLevels; ++n) {
        deepest = std::max(deepest, level(n).rows.size());
    }
    // Only the lower bound is needed here; the limit of sixty rows is checked where the file
    // format is.
    EXPECT_GE(deepest, 50u);
}

std::vector<int> scriptedLevels()
{
    // The first three levels introduce no kind of their own and so have no entry in the table.
    std::vector<int> levels = {1, 2, 3};
    for (const Introduction& i : introductions()) {
        levels.push_back(i.firstLevel);
    }
    return levels;
}

TEST(LevelFiles, TutorialLevelsScriptTheirFirstShots)
{
    for (int n : scriptedLevels()) {
        const Level& l = level(n);
        // Fatal, because the presets are indexed below and an index past the end would read
        // outside the string.
        ASSERT_GE(l.preset.size(), 3u) << "level " << n;
        std::set<char> onBoard;
        forEachCell(l, [&](int, int, char k) {
            if (isColour(k) || isBird(k)) {
                onBoard.insert(isBird(k) ? static_cast<char>(k - 16) : k);
            }
        });
        // A bird's colour counts as on the board even when no plain cell has it.
        for (char k : l.preset) {
            EXPECT_TRUE(onBoard.count(k)) << "level " << n << " launcher colour '" << k << "' not on the board";
        }
    }
    // The swap page swaps the launcher as it closes: the two first bubbles differ.
    EXPECT_NE(level(3).preset[0], level(3).preset[1]);
}

// Cells a shot can reach: beside the empty space that spreads up from below
// the board.
std::set<std::pair<int, int>> reachableCells(const Level& l)
{
    // Doubles as the index of an empty row just under the layout, where the search starts. at()
    // reads that row as '0', so it behaves like open space.
    const int rows = static_cast<int>(l.rows.size());
    std::set<std::pair<int, int>> open;
    std::vector<std::pair<int, int>> todo;
    for (int c = 0; c < kColumns; ++c) {
        if (slotUsable(rows, c)) {
            open.insert({rows, c});
            todo.push_back({rows, c});
        }
    }
    while (!todo.empty()) {
        const auto [r, c] = todo.back();
        todo.pop_back();
        for (const auto& nb : neighbours(r, c)) {
            // The upper row bound is what ends the search: at() reports '0' for all rows further
            // down, so without it the open space would grow forever.
            if (nb.first >= 0 && nb.first <= rows && slotUsable(nb.first, nb.second) &&
                l.at(nb.first, nb.second) == '0' && open.insert(nb).second) {
                todo.push_back(nb);
            }
        }
    }
    std::set<std::pair<int, int>> reachable;
    // A cell is reachable when at least one neighbouring slot is open. Empty pockets closed off
    // from below do not count, and no shooting angle is considered.
    forEachCell(l, [&](int r, int c, char) {
        for (const auto& nb : neighbours(r, c)) {
            if (open.count(nb)) {
                reachable.insert({r, c});
            }
        }
    });
    return reachable;
}

TEST(LevelFiles, FirstScriptedShotBurstsWithinReachBesideWhatThePageShows)
{
    // Levels 1 to 3 teach shooting at birds; later pages their new kind.
    // Level 3's first useful bubble is the second, which its swap brings up.
    for (int n : scriptedLevels()) {
        const Level& l = level(n);
        ASSERT_GE(l.preset.size(), 2u) << "level " << n;
        const char first = l.preset[n == 3 ? 1 : 0];
        const Introduction* intro = nullptr;
        for (const Introduction& i : introductions()) {
            // Stays null on levels 1 to 3, and that null selects birds as the piece shown further
            // down.
            intro = i.firstLevel == n ? &i : intro;
        }
        const auto reachable = reachableCells(l);
        // A reachable cell of the colour with a neighbour of the colour: the
        // shot makes three there.
        const auto burstsAt = [&](int r, int c, char colour) {
            if (matchColour(l, r, c) != colour || !reachable.count({r, c})) {
                return false;
            }
            for (const auto& [rr, cc] : neighbours(r, c)) {
                if (slotUsable(rr, cc) && matchColour(l, rr, cc) == colour) {
                    return true;
                }
            }
            return false;
        };
        // Set if the first colour bursts anywhere on the board; the other two flags look only at
        // the piece being taught and the slots around it.
        bool bursts = false;
        bool besideReachable = false; // some burst is possible beside the piece
        bool teaches = false;
        forEachCell(l, [&](int r, int c, char k) {
            bursts = bursts || burstsAt(r, c, first);
            const bool shown = intro ? intro->present(l, r, c, k) : isBird(k);
            if (!shown) {
                return;
            }
            auto spots = neighbours(r, c);
            // The piece's own cell is added because a bird, or a coloured cell under most
            // overlays, can be part of the burst itself.
            spots.push_back({r, c});
            for (const auto& [rr, cc] : spots) {
                if (!slotUsable(rr, cc)) {
                    continue;
                }
                const char m = matchColour(l, rr, cc);
                // Without the test for '0', two adjacent cells that have no colour would pass for
                // a group that can burst.
                besideReachable = besideReachable || (m != '0' && burstsAt(rr, cc, m));
                teaches = teaches || burstsAt(rr, cc, first);
            }
        });
        EXPECT_TRUE(bursts) << "level " << n << ": first launcher colour '" << first << "' bursts nothing within reach";
        // Where no colour at all can burst beside the piece, the first shot only has to burst
        // something within reach.
        if (besideReachable) {
            EXPECT_TRUE(teaches) << "level " << n << ": first launcher colour '" << first << "' bursts nowhere near "
                                 << (intro ? intro->name : "a bird");
        }
    }
}

} // namespace
