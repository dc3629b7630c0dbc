/*
 * Draws a level as text in two passes: the overlays are first gathered by slot, then the rows are
 * printed and each slot is looked up there before its own kind code is used.
 */
#include "tools/levelgen/LevelPreview.h"

#include <map>
#include <set>
#include <sstream>

namespace {

char overlayMark(const std::string& type)
{
    if (type == "spirit") return '$';
    if (type == "nail") return '!';
    if (type == "cloud") return '~';
    if (type == "ice") return '#';
    if (type == "bat") return '^';
    return '%'; // double layers
}

} // namespace

std::string previewLevel(const LevelData& level)
{
    std::map<std::pair<int, int>, std::string> overlays;
    for (const SlotSpecial& s : level.specials) {
        // Several overlays on one slot join in list order, as in "ice+nail".
        overlays[{s.row, s.col}] += (overlays[{s.row, s.col}].empty() ? "" : "+") + s.type;
    }
    std::ostringstream out;
    out << "level " << level.number << (level.goalType == GoalWater ? ": water" : ": birds") << ", "
        << level.steps << " steps, stars " << level.stars[0] << "/" << level.stars[1] << "/" << level.stars[2];
    if (!level.preset.empty()) {
        out << ", launcher starts " << level.preset;
    }
    out << "\n";
    for (std::size_t r = 0; r < level.rows.size(); ++r) {
        std::set<std::string> legend;
        // A cell takes two characters, so one extra space is the half-cell indent.
        out << (r < 10 ? " " : "") << r << (r & 1 ? "  " : " ");
        for (std::size_t c = 0; c < level.rows[r].size(); ++c) {
            // Odd rows show one cell fewer; an overlay on that last slot appears neither in the
            // row nor in its legend.
            if ((r & 1) && c == level.rows[r].size() - 1) {
                break;
            }
            const char k = level.rows[r][c];
            const auto o = overlays.find({static_cast<int>(r), static_cast<int>(c)});
            if (o != overlays.end()) {
                // Only the first overlay picks the mark, so "ice+nail" shows '#', while the legend
                // keeps the whole string.
                out << overlayMark(o->second.substr(0, o->second.find('+'))) << ' ';
                legend.insert(o->second);
            } else {
                out << (k == '0' ? '.' : k) << ' ';
            }
        }
        for (const std::string& l : legend) {
            out << ' ' << l;
        }
        out << "\n";
    }
    return out.str();
}
