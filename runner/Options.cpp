/*
 * Reads the command line into an Options value, or gives one message that says what is wrong.
 * parseOptions looks each argument up in a table whose entries say whether a value is needed and
 * hold the code that checks and stores it. Rules that involve several options are checked after
 * the loop, so the order of arguments does not matter to them. The first error ends the parsing,
 * and no partly filled Options is returned.
 */
#include "runner/Options.h"

#include <charconv>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/base/DeviceClock.h"
#include "progress/StoreKeys.h"

namespace runner {

namespace {

// Whole-string unsigned parse: "12abc", "", "-3" and overflow are refused.
template <class T>
bool parseUnsigned(const std::string& text, T& out) {
    // The output may already be changed when this returns false: "12abc" stores 12 and is then
    // refused because the parse stopped before the end. Callers should use the number only after
    // true. Overflow is judged against T, so the type chosen by the caller sets the upper limit.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first 'x': "800x1280" gives 800 and 1280, while "800x1280x2" leaves "1280x2" on
// the right and is refused. Width and height are written only once both sides have passed, so a
// failure keeps the old size.
bool parseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    unsigned w = 0, h = 0;
    if (!parseUnsigned(text.substr(0, x), w) || !parseUnsigned(text.substr(x + 1), h)) return false;
    // A frame larger than any real screen is a typo, not a request.
    constexpr unsigned kMaxSide = 16384;
    // The upper limit also keeps both casts below within the range of int.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

using ValueParser = std::function<bool(Options&, const std::string& value, std::string& why)>;

// One row of the option table. When takesValue is false, apply receives an empty string; when it
// returns false, it has put the reason in why, which parseOptions appends to the option and its
// value.
struct OptionSpec {
    bool takesValue;
    ValueParser apply;
};

// Keys are the exact spellings, dashes included, so an alias such as "-h" needs a row of its own.
// An option given twice is applied twice: the later value replaces the earlier one, except for
// --content, which collects directories in the order given.
const std::map<std::string, OptionSpec>& optionTable() {
    static const std::map<std::string, OptionSpec> table = {
        {"--headless", {false, [](Options& o, const std::string&, std::string&) { o.headless = true; return true; }}},
        {"--bot", {false, [](Options& o, const std::string&, std::string&) { o.bot = true; return true; }}},
        {"--playthrough", {false, [](Options& o, const std::string&, std::string&) { o.playthrough = true; return true; }}},
        {"--levels", {true, [](Options& o, const std::string& v, std::string& why) {
             const std::string levels = "expected A-B, two levels from 1 to " + std::to_string(StoreKey::kLastLevel) +
                                        " with A at most B, such as 1-40";
             auto dash = v.find('-');
             unsigned from = 0, to = 0;
             // The missing dash must be tested first, since npos + 1 wraps to 0 and would parse
             // the whole text as B. "1-40" passes; "-5" fails on its empty left side, and "1-2-3"
             // fails on "2-3".
             if (dash == std::string::npos || !parseUnsigned(v.substr(0, dash), from) ||
                 !parseUnsigned(v.substr(dash + 1), to) || from < 1 || from > to ||
                 to > static_cast<unsigned>(StoreKey::kLastLevel)) {
                 why = levels;
                 return false;
             }
             o.levelsFrom = static_cast<int>(from);
             o.levelsTo = static_cast<int>(to);
             // The range has defaults, so its numbers alone cannot show whether the option was
             // given; parseOptions needs to know that to refuse it without --playthrough.
             o.levelsGiven = true;
             return true;
         }}},
        {"--player", {true, [](Options& o, const std::string& v, std::string& why) {
             if (v != "strong" && v != "model") { why = "expected model or strong"; return false; }
             o.player = v;
             return true;
         }}},
        {"--help", {false, [](Options& o, const std::string&, std::string&) { o.help = true; return true; }}},
        {"-h", {false, [](Options& o, const std::string&, std::string&) { o.help = true; return true; }}},
        {"--seed", {true, [](Options& o, const std::string& v, std::string& why) {
             uint32_t seed = 0;
             // The 32-bit type enforces the range in the message: 4294967296 overflows and is
             // refused.
             if (!parseUnsigned(v, seed)) { why = "expected an integer from 0 to 4294967295"; return false; }
             o.seed = seed;
             return true;
         }}},
        {"--clock", {true, [](Options& o, const std::string& v, std::string& why) {
             // Parsing serves only as a check here; the text itself is kept.
             if (!engine::DeviceClock::parse(v)) { why = "expected a local time YYYY-MM-DDTHH:MM:SS"; return false; }
             o.clock = v;
             return true;
         }}},
        {"--store", {true, [](Options& o, const std::string& v, std::string& why) {
             if (v.empty()) { why = "expected a file name"; return false; }
             // A file that does not exist yet is accepted; only an existing directory is turned
             // down.
             if (std::filesystem::is_directory(v)) { why = "is a directory, expected a file"; return false; }
             o.store = v;
             return true;
         }}},
        {"--content", {true, [](Options& o, const std::string& v, std::string& why) {
             if (!std::filesystem::is_directory(v)) { why = "no such directory"; return false; }
             o.contentDirs.push_back(v);
             return true;
         }}},
        {"--size", {true, [](Options& o, const std::string& v, std::string& why) {
             if (!parseSize(v, o.width, o.height)) { why = "expected WIDTHxHEIGHT in pixels, such as 800x1280"; return false; }
             return true;
         }}},
        {"--render", {true, [](Options& o, const std::string& v, std::string& why) {
             if (v != "null" && v != "gl") { why = "expected null or gl"; return false; }
             o.render = v;
             return true;
         }}},
        {"--level", {true, [](Options& o, const std::string& v, std::string& why) {
             unsigned level = 0;
             const std::string levels = "the levels are 1 to " + std::to_string(StoreKey::kLastLevel);
             if (!parseUnsigned(v, level)) { why = "expected a level number; " + levels; return false; }
             // Zero is a valid number to parseUnsigned, so it gets this message and not the one
             // above.
             if (level < 1 || level > static_cast<unsigned>(StoreKey::kLastLevel)) { why = "no such level; " + levels; return false; }
             o.level = static_cast<int>(level);
             return true;
         }}},
        {"--scene", {true, [](Options& o, const std::string& v, std::string& why) {
             if (v != "title" && v != "empty" && v != "map") { why = "expected title, map or empty"; return false; }
             o.scene = v;
             return true;
         }}},
        {"--verbose", {false, [](Options& o, const std::string&, std::string&) { o.verbose = true; return true; }}},
        {"--log", {true, [](Options& o, const std::string& v, std::string& why) {
             if (v.empty()) { why = "expected a file name"; return false; }
             o.logFile = v;
             return true;
         }}},
    };
    return table;
}

}  // namespace

// The default range in this text is written by hand and has to match levelsFrom and levelsTo in
// Options.
const char* usageText() {
    return "usage: bubble [--headless] [--seed N] [--clock YYYY-MM-DDTHH:MM:SS] [--store FILE]\n"
           "              [--content DIR]... [--size WxH] [--render null|gl]\n"
           "              [--level N | --scene title|map|empty] [--log FILE] [--verbose] [--bot]\n"
           "              [--playthrough [--levels A-B] [--player model|strong]]\n"
           "  --log FILE   the whole debug log goes to FILE\n"
           "  --verbose    the whole debug log on standard error (the desktop program\n"
           "               shows only warnings there by default)\n"
           "  --playthrough  a player plays from the title through every screen, levels\n"
           "               A to B (default 1-280), and one JSON line sums it up\n";
}

// Starts at argv[1], as argv[0] is the program. --help only sets a flag, so the arguments after it
// are still parsed and can still fail.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error) {
    Options options;
    bool sceneGiven = false;
    bool playerGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> inlineValue;
        // Only arguments that start with "--" are split, at the first '=': "--store=a=b" gives
        // "--store" and "a=b". "--seed=" carries an empty value, which is not the same as none, so
        // the next argument is not taken in its place.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg.resize(eq);
        }
        auto it = optionTable().find(arg);
        if (it == optionTable().end()) {
            // A leading dash decides whether the message speaks of an option or of a stray word.
            error = arg.rfind("-", 0) == 0 ? "unknown option " + arg : "unexpected argument '" + arg + "'";
            return std::nullopt;
        }
        const OptionSpec& spec = it->second;
        std::string value;
        if (spec.takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < argc) {
                // The next argument is taken as it is, even if it looks like an option: "--store
                // --bot" names a store "--bot". The increment keeps the loop from reading it
                // again.
                value = argv[++i];
            } else {
                error = arg + " needs a value";
                return std::nullopt;
            }
        } else if (inlineValue) {
            error = arg + " takes no value";
            return std::nullopt;
        }
        std::string why;
        if (!spec.apply(options, value, why)) {
            error = arg + " '" + value + "': " + why;
            return std::nullopt;
        }
        // scene and player have default values, so a given "title" or "strong" looks like no
        // option at all; these flags keep the difference. Level needs none, being optional.
        if (arg == "--scene") sceneGiven = true;
        if (arg == "--player") playerGiven = true;
    }
    if (options.playthrough) {
        if (!options.headless) {
            error = "--playthrough runs in the headless driver; add --headless";
            return std::nullopt;
        }
        if (options.bot || options.level || sceneGiven) {
            error = "--playthrough starts at the title and plays every level itself; drop --bot, --level and --scene";
            return std::nullopt;
        }
    } else if (options.levelsGiven || playerGiven) {
        // With both options given, the message names only --levels.
        error = std::string(options.levelsGiven ? "--levels" : "--player") + " belongs to --playthrough";
        return std::nullopt;
    }
    if (options.level && sceneGiven) {
        error = "--level and --scene choose the first scene both; give one of them";
        return std::nullopt;
    }
    return options;
}

}  // namespace runner
