// levelgen: writes the four level files of the game from a seed and an
// optional adjustments file.
//
//   levelgen [--seed N] [--adjust FILE] --out DIR
//   levelgen [--seed N] [--adjust FILE] --show LEVEL...
//   levelgen ... --steps-scale PCT --out DIR   (budgets scaled, for measuring)

#include "tools/levelgen/Adjustments.h"
#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/LevelPreview.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

// The stream is a parameter because requested help is normal output, while help after a mistake
// belongs with the errors.
void usage(std::FILE* to)
{
    std::fprintf(to,
                 "usage: levelgen [--seed N] [--adjust FILE] (--out DIR | --show LEVEL...)\n"
                 "  --seed N       seed of the layouts (default %llu)\n"
                 "  --adjust FILE  per-level step budgets, colours, rows, star thresholds\n"
                 "  --out DIR      where Tindleweft.xml, levelSpecial.xml, BubbleScore.xml\n"
                 "                 and PopDead.xml are written\n"
                 "  --show LEVEL   print a level as text (repeatable)\n"
                 "  --steps-scale PCT  every budget times PCT / 100 (and at least 40), for the\n"
                 "                 tuning loop's measuring runs; never for the shipped files\n",
                 static_cast<unsigned long long>(kDefaultSeed));
}

} // namespace

// Returns 0 on success or for help, 2 for a bad command line and 1 when reading, generating or
// writing fails. Arguments are all checked before any work starts. A repeated option replaces its
// earlier value, except --show, which collects levels.
int main(int argc, char** argv)
{
    std::uint64_t seed = kDefaultSeed;
    std::string adjustPath;
    std::string outDir;
    std::vector<int> show;
    int stepsScale = 100;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last without its value matches no branch below and ends as an
        // unexpected argument.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--seed" && hasValue) {
            const char* text = argv[++i];
            const char* end = text + std::strlen(text);
            // Parsing into an unsigned type refuses a minus sign, and the end test refuses
            // trailing text such as "12x".
            auto [ptr, ec] = std::from_chars(text, end, seed);
            if (ec != std::errc() || ptr != end) {
                std::fprintf(stderr, "levelgen: --seed wants a whole number, not '%s'\n", text);
                return 2;
            }
        } else if (arg == "--adjust" && hasValue) {
            adjustPath = argv[++i];
        } else if (arg == "--show" && hasValue) {
            const char* text = argv[++i];
            const char* end = text + std::strlen(text);
            int level = 0;
            auto [ptr, ec] = std::from_chars(text, end, level);
            // The range test here is what allows the preview loop to index the levels with level -
            // 1 unchecked.
            if (ec != std::errc() || ptr != end || level < 1 || level > kLevelCount) {
                std::fprintf(stderr, "levelgen: --show wants a level from 1 to %d, not '%s'\n", kLevelCount, text);
                return 2;
            }
            show.push_back(level);
        } else if (arg == "--steps-scale" && hasValue) {
            const char* text = argv[++i];
            const char* end = text + std::strlen(text);
            auto [ptr, ec] = std::from_chars(text, end, stepsScale);
            if (ec != std::errc() || ptr != end || stepsScale < 10 || stepsScale > 1000) {
                std::fprintf(stderr, "levelgen: --steps-scale wants a per cent from 10 to 1000, not '%s'\n", text);
                return 2;
            }
        } else if (arg == "--out" && hasValue) {
            outDir = argv[++i];
        } else {
            std::fprintf(stderr, "levelgen: unexpected argument '%s'\n", arg.c_str());
            usage(stderr);
            return 2;
        }
    }
    if (outDir.empty() && show.empty()) {
        usage(stderr);
        return 2;
    }
    try {
        const Adjustments adjustments = adjustPath.empty() ? Adjustments{} : readAdjustments(adjustPath);
        // Not const, because the scaling below changes the step budgets in place.
        auto levels = generateLevels(seed, adjustments);
        // A measuring budget never falls below kMeasureFloor, so a level whose
        // budget was cut too far can still show how many steps it needs.
        constexpr int kMeasureFloor = 40;
        for (LevelData& level : levels) {
            // At 100 the budgets stay untouched, floor included, so a budget of 30 remains 30. At
            // 50, a budget of 90 becomes 45, while 45 gives 22 and is raised to 40. Multiplying
            // before dividing keeps the precision that a whole-number factor would lose.
            if (stepsScale != 100) {
                level.steps = std::max(kMeasureFloor, level.steps * stepsScale / 100);
            }
        }
        // Previews come after the scaling, so they show the scaled budgets. Levels print in the
        // order asked for, repeats included, and --show can be combined with --out.
        for (int level : show) {
            std::printf("%s\n", previewLevel(levels[static_cast<std::size_t>(level - 1)]).c_str());
        }
        if (!outDir.empty()) {
            // Rendering finishes before writeLevelFiles starts, so an exception while the texts
            // are built leaves the existing files as they were.
            writeLevelFiles(renderLevelFiles(levels, seed), outDir);
            std::printf("levelgen: wrote %zu levels to %s\n", levels.size(), outDir.c_str());
        }
    } catch (const std::exception& e) {
        // Errors from the adjustments, the generator and the writer all end here, and their text
        // is the only detail the user gets, so messages thrown there should name the file or level
        // concerned.
        std::fprintf(stderr, "levelgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
