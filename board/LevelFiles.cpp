/*
 * Reads a level's layouts, special cells, goal, star scores and launcher bubbles from XML files.
 * Each reader gets the root element from openRoot, which keeps parsed documents between calls, and
 * then scans the root's children for the wanted level. Bad data does not stop a level: it is
 * logged and then cut, replaced or skipped. Faults sent through reportFault are remembered in one
 * shared set, so beginLevel has to run at each level start for them to be logged again.
 */
#include "board/LevelFiles.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <tinyxml2.h>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace LevelFiles {

namespace {

std::set<std::string>& reportedFaults() {
    static std::set<std::string> faults;
    return faults;
}

/// One line per file and fault since beginLevel().
void reportFault(const std::string& line) {
    // insert reports whether the line is new, so a file read several times in one level start logs
    // a fault once. The line goes in as an argument, not as the format, because it may contain
    // percent signs.
    if (reportedFaults().insert(line).second) engine::logWarning("%s", line.c_str());
}

/// The file's root element; nullptr (after one log line) when the file is
/// missing, is not XML, or has no root element. A level start reads the same
/// large files several times, and every level reads them again: each file's
/// parse is kept, and used again for as long as the file holds the same text.
const tinyxml2::XMLElement* openRoot(const char* path) {
    struct Parsed {
        std::string text;
        std::unique_ptr<tinyxml2::XMLDocument> doc;
    };
    // The returned root belongs to a document in this map. It stays valid while other files are
    // added, but dies when the same file is read again with different text, so callers copy out
    // what they need and do not keep the pointer.
    static std::map<std::string, Parsed> parsed;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // The file is read on every call, because its text is what shows whether the kept parse still
    // holds. Only the parsing is saved.
    std::optional<std::string> text = files.getStringFromFile(path);
    if (!text) {
        reportFault(std::string("level file ") + path + ": missing or unreadable");
        return nullptr;
    }
    Parsed& entry = parsed[files.fullPathForFilename(path)];
    // An entry without a document is either new or failed to parse last time. A malformed file is
    // therefore tried again on each call, and reportFault keeps its message from repeating.
    if (!entry.doc || entry.text != *text) {
        entry.text = std::move(*text);
        entry.doc = std::make_unique<tinyxml2::XMLDocument>();
        if (entry.doc->Parse(entry.text.data(), entry.text.size()) != tinyxml2::XML_SUCCESS) {
            reportFault(std::string("level file ") + path + ": malformed XML (" + entry.doc->ErrorName() + ", line " +
                        std::to_string(entry.doc->ErrorLineNum()) + ")");
            // The error name and line belong to the document, so the message has to be built
            // before this reset.
            entry.doc.reset();
            return nullptr;
        }
    }
    const tinyxml2::XMLElement* root = entry.doc->FirstChildElement();
    if (!root) reportFault(std::string("level file ") + path + ": no root element");
    return root;
}

// A missing or non-numeric level attribute matches no level, not even level 0.
bool levelMatches(const tinyxml2::XMLElement* element, int level) {
    int value = 0;
    return element->QueryIntAttribute("level", &value) == tinyxml2::XML_SUCCESS && value == level;
}

int intValue(const tinyxml2::XMLAttribute* attribute) {
    int value = 0;
    attribute->QueryIntValue(&value);  // not an integer: 0
    return value;
}

}  // namespace

bool isLayoutCode(char code) {
    // Every kind a level may place; the prop bubbles and the aim marker are
    // made by the game, never read from a file.
    static const std::string kCodes = "0123456789aABCDEFGHIJghijKPTbwRNcesS";
    return code != '\0' && kCodes.find(code) != std::string::npos;
}

// Takes the text by value and mends that copy. The result has at most kLayoutColumns characters,
// all of them known kinds. A shorter row is not padded, so callers must not assume the full width.
std::string checkedRow(const char* path, int level, int row, std::string text) {
    if (text.size() > static_cast<size_t>(kLayoutColumns)) {
        reportFault(std::string("level file ") + path + ": level " + std::to_string(level) + " row " +
                    std::to_string(row) + " has " + std::to_string(text.size()) + " cells, more than " +
                    std::to_string(kLayoutColumns) + "; the rest is ignored");
        // Cutting comes before the check of the kinds, so characters in the ignored part are not
        // reported as well.
        text.resize(kLayoutColumns);
    }
    for (char& code : text) {
        if (isLayoutCode(code)) continue;
        char shown[8];
        // A byte that cannot be printed is shown in hex, 0xE9 as \xe9. The cast keeps a negative
        // char from being an invalid argument to isprint and from printing as a longer number.
        std::snprintf(shown, sizeof shown, std::isprint(static_cast<unsigned char>(code)) ? "'%c'" : "\\x%02x",
                      static_cast<unsigned char>(code));
        reportFault(std::string("level file ") + path + ": level " + std::to_string(level) + " row " +
                    std::to_string(row) + " has the unknown kind " + shown + "; it is left empty");
        // '0' is the empty cell. Replacing instead of removing keeps the later cells in their
        // columns: "1x2" becomes "102".
        code = '0';
    }
    return text;
}

// Forgets only which faults were logged; the parsed files stay in memory.
void beginLevel() { reportedFaults().clear(); }

// Each entry with this level adds a layout of its own, in file order. An empty result with *fileOk
// true means the file was read but has no such level; fileOk may be null when the caller does not
// need to know.
std::vector<std::vector<std::string>> readLayouts(int level, const char* path, bool* fileOk) {
    std::vector<std::vector<std::string>> layouts;
    const tinyxml2::XMLElement* root = openRoot(path);
    if (fileOk) *fileOk = root != nullptr;
    if (!root) return layouts;
    for (const auto* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        if (!levelMatches(entry, level)) continue;
        std::vector<std::string>& rows = layouts.emplace_back();
        for (const auto* row = entry->FirstChildElement(); row; row = row->NextSiblingElement()) {
            const char* text = row->GetText();
            // GetText gives null for an element without text. It still becomes an empty row, so
            // the rows after it keep their numbers.
            rows.push_back(checkedRow(path, level, static_cast<int>(rows.size()), text ? text : ""));
        }
    }
    return layouts;
}

std::vector<SpecialEntry> readSpecials(int level, const char* path) {
    std::vector<SpecialEntry> entries;
    const tinyxml2::XMLElement* root = openRoot(path);
    if (!root) return entries;
    for (const auto* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        if (!levelMatches(entry, level)) continue;
        // One record serves all children of the entry, and a query that fails leaves its field
        // alone. A child therefore inherits what it does not state: after row 3, col 4, a child
        // with only col="5" gives row 3, col 5.
        SpecialEntry current;
        for (const auto* child = entry->FirstChildElement(); child; child = child->NextSiblingElement()) {
            child->QueryIntAttribute("row", &current.row);
            child->QueryIntAttribute("col", &current.col);
            if (const char* type = child->Attribute("type")) current.type = type;
            entries.push_back(current);
        }
    }
    return entries;
}

Goal readGoal(int level, const char* path) {
    Goal goal;
    const tinyxml2::XMLElement* root = openRoot(path);
    if (!root) return goal;
    for (const auto* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        for (const auto* a = entry->FirstAttribute(); a; a = a->Next()) {
            if (std::strcmp(a->Name(), "level") == 0) {
                // Attributes are handled in file order and this break skips only the ones that
                // follow, so level has to come before gameType and target in the file. If several
                // entries match, the values of the last one stand.
                if (intValue(a) != level) break;
            } else if (std::strcmp(a->Name(), "gameType") == 0) {
                goal.goalType = intValue(a);
            } else if (std::strcmp(a->Name(), "target") == 0) {
                goal.movesLeft = intValue(a);
            }
        }
    }
    // A level nobody could finish is a broken file: say so and mend it, so
    // the level still plays.
    std::string where = std::string("level file ") + path + ": level " + std::to_string(level);
    // Defaults left by a level without an entry pass through these checks too; only a file that
    // cannot be opened returns the bare Goal.
    if (goal.goalType != kBirdGoal && goal.goalType != kWaterGoal) {
        reportFault(where + " has the unknown gameType " + std::to_string(goal.goalType) + "; it plays for water");
        goal.goalType = kWaterGoal;
    }
    // A target that is not a number reads as 0 and is mended here as well.
    if (goal.movesLeft <= 0) {
        reportFault(where + " has a target of " + std::to_string(goal.movesLeft) + " steps; it gets " +
                    std::to_string(kMendedSteps));
        goal.movesLeft = kMendedSteps;
    } else if (goal.movesLeft > kMaxSteps) {
        reportFault(where + " has a target of " + std::to_string(goal.movesLeft) + " steps; it gets " +
                    std::to_string(kMaxSteps));
        goal.movesLeft = kMaxSteps;
    }
    return goal;
}

std::array<int, 3> readStarScores(int level, const char* path) {
    std::array<int, 3> scores{0, 0, 0};
    const tinyxml2::XMLElement* root = openRoot(path);
    if (!root) return scores;
    for (const auto* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        for (const auto* a = entry->FirstAttribute(); a; a = a->Next()) {
            // The scores are found by position, not by name: they are the three attributes right
            // after level. With level="7" a="100" b="200" c="300", level 7 gives {100, 200, 300};
            // without c the last stays 0 and a warning is logged.
            if (std::strcmp(a->Name(), "level") != 0 || intValue(a) != level) continue;
            int taken = 0;
            for (const auto* t = a->Next(); t && taken < 3; t = t->Next()) scores[taken++] = intValue(t);
            if (taken < 3)
                engine::logWarning("level file %s: level %d has %d of its 3 star scores; the rest read as 0", path, level, taken);
            break;
        }
    }
    return scores;
}

std::vector<char> readPreset(int level, bool& found, const char* path) {
    std::vector<char> kinds;
    // Cleared before the file is opened, so a file that fails leaves it false. True with an empty
    // list means the level has an entry but no usable bubbles.
    found = false;
    const tinyxml2::XMLElement* root = openRoot(path);
    if (!root) return kinds;
    for (const auto* entry = root->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        if (!levelMatches(entry, level)) continue;
        found = true;
        for (const auto* child = entry->FirstChildElement(); child; child = child->NextSiblingElement()) {
            const char* text = child->GetText();
            if (text && text[0] != '\0') {
                // Only the first character counts, so "Ab" gives 'A'. The list keeps the order of
                // the file.
                kinds.push_back(text[0]);
            } else {
                engine::logWarning("level file %s: level %d has a launcher bubble without a kind (line %d); skipped", path,
                            level, child->GetLineNum());
            }
        }
    }
    return kinds;
}

}  // namespace LevelFiles
