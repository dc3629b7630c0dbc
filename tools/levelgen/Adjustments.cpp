/*
 * Turns lines of key=value text into a map from level number to its changes. readAdjustments loads
 * a file and hands the text to parseAdjustments, which takes the level span from the front of a
 * line and passes the further pairs to applyKey for each level in it. Bad input throws with the
 * position text in front, and since the map is local until it is returned, a caller gets either
 * the whole result or none.
 */
#include "tools/levelgen/Adjustments.h"

#include "tools/levelgen/KeyValueLines.h"
#include "tools/levelgen/LevelTypes.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// The whole text must be used up: "12x" stops at the x and throws, as do empty text, a leading
// space or plus sign and a number too big for int. A minus sign is accepted, which the delta keys
// need.
int parseInt(const std::string& text, const std::string& where)
{
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || text.empty()) {
        throw std::runtime_error(where + ": '" + text + "' is not a whole number");
    }
    return value;
}

void requireRange(int value, int lo, int hi, const std::string& key, const std::string& where)
{
    if (value < lo || value > hi) {
        throw std::runtime_error(where + ": " + key + " must lie in " + std::to_string(lo) +
                                 ".." + std::to_string(hi));
    }
}

std::vector<std::string> splitCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ',')) {
        parts.push_back(part);
    }
    return parts;
}

// The value is stored before its range is checked, which holds only because a throw discards the
// whole map. A key set again for the same level replaces the earlier value: stepsDelta=5 and then
// stepsDelta=2 leaves 2, not 7.
void applyKey(LevelAdjustment& adj, const std::string& key, const std::string& value,
              const std::string& where)
{
    if (key == "steps") {
        adj.steps = parseInt(value, where);
        requireRange(*adj.steps, 1, 999, key, where);
    } else if (key == "stepsDelta") {
        adj.stepsDelta = parseInt(value, where);
        requireRange(adj.stepsDelta, -100, 100, key, where);
    } else if (key == "colours") {
        adj.colours = parseInt(value, where);
        requireRange(*adj.colours, 3, 6, key, where);
    } else if (key == "rows") {
        adj.rows = parseInt(value, where);
        requireRange(*adj.rows, 4, kMaxRows, key, where);
    } else if (key == "rowsDelta") {
        adj.rowsDelta = parseInt(value, where);
        requireRange(adj.rowsDelta, -kMaxRows, kMaxRows, key, where);
    } else if (key == "starPercent") {
        adj.starPercent = parseInt(value, where);
        requireRange(adj.starPercent, 10, 1000, key, where);
    } else if (key == "reroll") {
        adj.reroll = parseInt(value, where);
        requireRange(adj.reroll, 0, 1000000, key, where);
    } else if (key == "stars") {
        const std::vector<std::string> parts = splitCommas(value);
        if (parts.size() != 3) {
            throw std::runtime_error(where + ": stars needs three thresholds, as stars=1000,2000,3000");
        }
        std::array<int, 3> stars{};
        for (int i = 0; i < 3; ++i) {
            stars[i] = parseInt(parts[i], where);
            requireRange(stars[i], 1, 100000000, key, where);
        }
        // Equal neighbours fail too: 1000,1000,2000 is rejected.
        if (!(stars[0] < stars[1] && stars[1] < stars[2])) {
            throw std::runtime_error(where + ": star thresholds must increase");
        }
        adj.stars = stars;
    } else {
        throw std::runtime_error(where + ": unknown key '" + key + "'");
    }
}

} // namespace

Adjustments parseAdjustments(const std::string& text, const std::string& sourceName)
{
    Adjustments result;
    levelgen::forEachKeyValueLine(text, sourceName, [&](const std::string& where, const levelgen::KeyValues& entries) {
        if (entries.front().first != "level") {
            throw std::runtime_error(where + ": a line starts with level=N or level=A-B");
        }
        const std::string& span = entries.front().second;
        // For 41-80 the dash is at 2, giving 41 and 80; for 37 find returns npos, substr takes the
        // whole text and last equals first. A span starting with a dash leaves an empty first
        // part, which parseInt rejects.
        const auto dash = span.find('-');
        const int first = parseInt(span.substr(0, dash), where);
        const int last = dash == std::string::npos ? first : parseInt(span.substr(dash + 1), where);
        if (first < 1 || last > kLevelCount || first > last) {
            throw std::runtime_error(where + ": levels run from 1 to " + std::to_string(kLevelCount));
        }
        for (int level = first; level <= last; ++level) {
            // Indexing creates a default entry on first use and finds the same one later, so
            // several lines can build up one level.
            LevelAdjustment& adj = result[level];
            for (std::size_t i = 1; i < entries.size(); ++i) {
                applyKey(adj, entries[i].first, entries[i].second, where);
            }
        }
    });
    return result;
}

Adjustments readAdjustments(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read the adjustments file " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseAdjustments(text.str(), path);
}
