/*
 * Expands a short list of rules into a target rate and a kind for each level. parseCurve first
 * collects every rule, then checks that no section lacks one, and only then computes the levels,
 * so a level line may stand before the section it changes. Each level passes through layers in a
 * fixed order: the section's slope, the regular hard level, the level's own line, and last the
 * introduction rule. The finished curve is checked for neighbouring hard levels. readCurve
 * supplies the text and the introduction levels.
 */
#include "tools/levelgen/TargetCurve.h"

#include "tools/levelgen/KeyValueLines.h"
#include "tools/levelgen/LevelTypes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace {

// kLevelCount must be a whole multiple of kSectionLength; with a remainder, the last levels would
// index past the end of the sections array.
constexpr int kSections = kLevelCount / kSectionLength;

// from and to are the rates at the first and last level of a tooth, and teeth says how often that
// slope repeats within the section. Only teeth has a default that can reach the curve, since the
// parser insists on the other three.
struct SectionRule {
    double from = 0;
    double to = 0;
    int teeth = 1;
    double hard = 0;
};

// The whole text must be the number: "12x", " 12" and "+12" are refused, and so is a value too
// large for int. A minus sign passes, so callers check the range themselves.
int wholeNumber(const std::string& text, const std::string& where)
{
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        throw std::runtime_error(where + ": '" + text + "' is not a whole number");
    }
    return value;
}

// Rates are written as whole per cents but returned as double, which keeps the slope in parseCurve
// from being cut down by integer division.
double rateValue(const std::string& text, const std::string& where, const std::string& key)
{
    const int v = wholeNumber(text, where);
    if (v < 1 || v > 100) {
        throw std::runtime_error(where + ": " + key + " is a rate in per cent, 1..100");
    }
    return v;
}

// Order and duplicates are kept. An empty part, as in "3,,5", fails in wholeNumber, but a comma at
// the very end, as in "3,", adds nothing and passes.
std::vector<int> levelList(const std::string& text, const std::string& where)
{
    std::vector<int> out;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const int level = wholeNumber(part, where);
        if (level < 1 || level > kLevelCount) {
            throw std::runtime_error(where + ": levels run from 1 to " + std::to_string(kLevelCount));
        }
        out.push_back(level);
    }
    return out;
}

} // namespace

// Returns string literals, so the pointer stays valid and is not to be freed. Ordinary is the
// fallback, so a new kind needs a case of its own here.
const char* curveKindName(CurveKind kind)
{
    return kind == CurveKind::Hard ? "hard" : kind == CurveKind::Intro ? "intro" : "ordinary";
}

TargetCurve parseCurve(const std::string& text, const std::string& sourceName, const std::vector<int>& introLevels)
{
    // An empty slot means that no rule was seen, which lets the parser refuse a second rule for a
    // section and find the sections left out.
    std::array<std::optional<SectionRule>, kSections> sections;
    std::optional<double> intro;
    int hardAt = 9;
    int firstHard = 1;
    std::map<int, double> overrides;
    std::map<int, CurveKind> overrideKinds;

    levelgen::forEachKeyValueLine(text, sourceName, [&](const std::string& where, const levelgen::KeyValues& entries) {
        // The first key on a line decides which rule it is, and the rest are its parameters, which
        // may come in any order.
        const std::string& head = entries.front().first;
        const auto onlyKey = [&](const char* key) {
            if (entries.size() != 1) {
                throw std::runtime_error(where + ": " + key + "= stands on a line of its own");
            }
        };
        if (head == "intro") {
            onlyKey("intro");
            intro = rateValue(entries.front().second, where, "intro");
        } else if (head == "hardAt") {
            onlyKey("hardAt");
            hardAt = wholeNumber(entries.front().second, where);
            if (hardAt < 1 || hardAt > 10) {
                throw std::runtime_error(where + ": hardAt is the place of the hard level in each ten, 1..10");
            }
        } else if (head == "firstHard") {
            onlyKey("firstHard");
            firstHard = levelList(entries.front().second, where).front();
        } else if (head == "section") {
            const int section = wholeNumber(entries.front().second, where);
            if (section < 1 || section > kSections) {
                throw std::runtime_error(where + ": sections run from 1 to " + std::to_string(kSections));
            }
            SectionRule rule;
            bool hasFrom = false, hasTo = false, hasHard = false;
            for (std::size_t i = 1; i < entries.size(); ++i) {
                const auto& [key, value] = entries[i];
                if (key == "from") {
                    rule.from = rateValue(value, where, key);
                    hasFrom = true;
                } else if (key == "to") {
                    rule.to = rateValue(value, where, key);
                    hasTo = true;
                } else if (key == "hard") {
                    rule.hard = rateValue(value, where, key);
                    hasHard = true;
                } else if (key == "teeth") {
                    rule.teeth = wholeNumber(value, where);
                    // Testing for less than 1 first keeps the remainder from dividing by zero. An
                    // uneven split would leave a shorter extra tooth at the end of the section.
                    if (rule.teeth < 1 || kSectionLength % rule.teeth != 0) {
                        throw std::runtime_error(where + ": teeth must divide the " +
                                                 std::to_string(kSectionLength) + " levels of a section");
                    }
                } else {
                    throw std::runtime_error(where + ": unknown key '" + key + "'");
                }
            }
            if (!hasFrom || !hasTo || !hasHard) {
                throw std::runtime_error(where + ": a section rule needs from=, to= and hard=");
            }
            if (sections[static_cast<std::size_t>(section - 1)]) {
                throw std::runtime_error(where + ": section " + std::to_string(section) + " has a rule already");
            }
            sections[static_cast<std::size_t>(section - 1)] = rule;
        } else if (head == "level") {
            const std::vector<int> levels = levelList(entries.front().second, where);
            std::optional<double> rate;
            std::optional<CurveKind> kind;
            for (std::size_t i = 1; i < entries.size(); ++i) {
                const auto& [key, value] = entries[i];
                if (key == "rate") {
                    rate = rateValue(value, where, key);
                } else if (key == "kind") {
                    if (value == "hard") {
                        kind = CurveKind::Hard;
                    } else if (value == "ordinary") {
                        kind = CurveKind::Ordinary;
                    } else {
                        throw std::runtime_error(where + ": kind is hard or ordinary, not '" + value + "'");
                    }
                } else {
                    throw std::runtime_error(where + ": unknown key '" + key + "'");
                }
            }
            if (!rate) {
                throw std::runtime_error(where + ": a level line needs rate=");
            }
            // For a level named on several lines the last rate wins, but a kind set earlier stays
            // unless the later line gives one too.
            for (int level : levels) {
                overrides[level] = *rate;
                if (kind) {
                    overrideKinds[level] = *kind;
                }
            }
        } else {
            throw std::runtime_error(where + ": unknown rule '" + head + "'");
        }
    });
    // This has to come before the expansion, which dereferences the section's optional without a
    // test.
    for (int s = 0; s < kSections; ++s) {
        if (!sections[static_cast<std::size_t>(s)]) {
            throw std::runtime_error(sourceName + ": section " + std::to_string(s + 1) + " has no rule");
        }
    }

    TargetCurve curve;
    for (int level = 1; level <= kLevelCount; ++level) {
        const SectionRule& rule = *sections[static_cast<std::size_t>((level - 1) / kSectionLength)];
        // Supposing sections of 20 levels and teeth=2, level 14 has position 13, a tooth length of
        // 10 and place 3 in its tooth. With from=80 and to=60 its rate is 80 - 20 * 3 / 9, about
        // 73.3. A tooth of one level would divide by zero without the max below, and gets the from
        // rate.
        const int position = (level - 1) % kSectionLength;
        const int toothLength = kSectionLength / rule.teeth;
        const int inTooth = position % toothLength;
        CurvePoint p;
        p.level = level;
        // Each tooth falls evenly from its first level to its last.
        p.rate = rule.from + (rule.to - rule.from) * inTooth / std::max(1, toothLength - 1);
        // With hardAt=9 this picks levels 9, 19, 29 and so on, counted over the whole game and not
        // per section. Levels before firstHard keep their slope rate.
        if (level >= firstHard && (level - 1) % 10 == hardAt - 1) {
            p.kind = CurveKind::Hard;
            p.rate = rule.hard;
        }
        // A level line always carries a rate, so a regular hard level turned ordinary here does
        // not keep the section's hard rate.
        if (const auto k = overrideKinds.find(level); k != overrideKinds.end()) {
            p.kind = k->second;
        }
        if (const auto o = overrides.find(level); o != overrides.end()) {
            p.rate = o->second;
        }
        // A page that brings in something new stays easy, so the level can
        // show the new thing working.
        if (std::find(introLevels.begin(), introLevels.end(), level) != introLevels.end()) {
            // Introduction beats every earlier layer for the kind, but only lifts the rate: with
            // intro=70 a hard level at 40 becomes an Intro level at 70, while one set to 85 stays
            // at 85.
            p.kind = CurveKind::Intro;
            p.rate = std::max(p.rate, intro.value_or(70.0));
        }
        curve.push_back(p);
    }
    // Checked on the finished curve because level lines can create hard neighbours and
    // introductions can remove them. With hardAt=9, a line making level 10 hard fails here if
    // level 9 is still hard.
    for (std::size_t i = 1; i < curve.size(); ++i) {
        if (curve[i].kind == CurveKind::Hard && curve[i - 1].kind == CurveKind::Hard) {
            throw std::runtime_error(sourceName + ": levels " + std::to_string(curve[i - 1].level) + " and " +
                                     std::to_string(curve[i].level) + " are both hard; a hard level needs easier ones beside it");
        }
    }
    return curve;
}

TargetCurve readCurve(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read the target curve " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<int> intros;
    // The introduction levels come from the generator's catalogue, so moving a feature to another
    // level moves its easy level in the curve without an edit to the rules.
    for (const FeatureInfo& info : featureCatalogue()) {
        intros.push_back(info.firstLevel);
    }
    return parseCurve(text.str(), path, intros);
}
