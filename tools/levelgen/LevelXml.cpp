/*
 * Turns generated levels into four XML texts and puts them on disk. renderLevelFiles builds the
 * texts side by side in one pass over the levels and touches no file; writeLevelFiles takes its
 * result and replaces the files one after another, each through a temporary neighbour. Values
 * enter the XML without escaping, so rows and ball kinds must not hold characters such as < or &.
 */
#include "tools/levelgen/LevelGenerator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Leaves the root element open; renderLevelFiles writes the closing tag itself and must use the
// same name.
std::string header(const char* root, std::uint64_t seed)
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!-- Made by tools/levelgen with seed " << seed
        << " and tools/levelgen/adjustments.txt; change those and run it again. -->\n"
        << "<" << root << ">\n";
    return out.str();
}

} // namespace

LevelFiles renderLevelFiles(const std::vector<LevelData>& levels, std::uint64_t seed)
{
    // "level" comes first in every entry: the game reads a level's attributes
    // in order and stops at the first "level" of another number.
    std::ostringstream layouts;
    std::ostringstream specials;
    std::ostringstream scores;
    std::ostringstream presets;
    layouts << header("Tindleweft", seed);
    specials << header("levelSpecial", seed);
    scores << header("BubbleScore", seed);
    presets << header("PopDead", seed);
    for (const LevelData& level : levels) {
        layouts << "  <level level=\"" << level.number << "\" gameType=\"" << level.goalType
                << "\" target=\"" << level.steps << "\">\n";
        for (const std::string& row : level.rows) {
            layouts << "    <row>" << row << "</row>\n";
        }
        layouts << "  </level>\n";

        // A level without specials gets no entry here, and the same holds for presets below, while
        // layouts and scores get one for every level.
        if (!level.specials.empty()) {
            specials << "  <level level=\"" << level.number << "\">\n";
            for (const SlotSpecial& s : level.specials) {
                specials << "    <special row=\"" << s.row << "\" col=\"" << s.col << "\" type=\"" << s.type
                         << "\"/>\n";
            }
            specials << "  </level>\n";
        }

        scores << "  <level level=\"" << level.number << "\" star1=\"" << level.stars[0] << "\" star2=\""
               << level.stars[1] << "\" star3=\"" << level.stars[2] << "\"/>\n";

        if (!level.preset.empty()) {
            presets << "  <level level=\"" << level.number << "\">\n";
            for (char kind : level.preset) {
                presets << "    <ball>" << kind << "</ball>\n";
            }
            presets << "  </level>\n";
        }
    }
    layouts << "</Tindleweft>\n";
    specials << "</levelSpecial>\n";
    scores << "</BubbleScore>\n";
    presets << "</PopDead>\n";
    // The order must follow the members of LevelFiles: they are all strings, so a swap would still
    // compile.
    return {layouts.str(), specials.str(), scores.str(), presets.str()};
}

void writeLevelFiles(const LevelFiles& files, const std::string& directory)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // A directory that exists already leaves ec clear, so repeated runs into the same place work.
    fs::create_directories(directory, ec);
    if (ec) {
        throw std::runtime_error("cannot create " + directory + ": " + ec.message());
    }
    const std::pair<const char*, const std::string*> outputs[] = {
        {"Tindleweft.xml", &files.layouts},
        {"levelSpecial.xml", &files.specials},
        {"BubbleScore.xml", &files.scores},
        {"PopDead.xml", &files.presets},
    };
    for (const auto& [name, text] : outputs) {
        const fs::path target = fs::path(directory) / name;
        const fs::path temporary = fs::path(directory) / (std::string(name) + ".tmp");
        {
            // The inner scope closes the stream before the rename. The flush comes before the test
            // because a full disk may show only once buffered text is really written.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out << *text;
            out.flush();
            if (!out) {
                throw std::runtime_error("cannot write " + temporary.string());
            }
        }
        // The old file stays in place until its replacement is complete. The four files are not
        // replaced as a set: if the third fails, the first two are already new.
        fs::rename(temporary, target, ec);
        if (ec) {
            fs::remove(temporary);
            throw std::runtime_error("cannot replace " + target.string() + ": " + ec.message());
        }
    }
}
