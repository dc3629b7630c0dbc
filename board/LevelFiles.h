#pragma once

#include <array>
#include <string>
#include <vector>

/// Readers of the four level data files. Each takes the path it reads
/// through the engine's content roots and the level number. A file that is
/// missing or malformed gives one log line naming the file and the fault and
/// reads as if the level had no entry; nothing here throws.
namespace LevelFiles {

inline constexpr const char* kLayoutFile = "xml/Tindleweft.xml";
inline constexpr const char* kSpecialFile = "xml/levelSpecial.xml";
inline constexpr const char* kScoreFile = "xml/BubbleScore.xml";
inline constexpr const char* kPresetFile = "xml/PopDead.xml";

inline constexpr int kLayoutColumns = 12;
inline constexpr int kBirdGoal = 1;
inline constexpr int kWaterGoal = 2;
/// The step budget a level with none (or a negative one) gets.
inline constexpr int kMendedSteps = 30;
/// No level needs more steps than this; more is a broken file.
inline constexpr int kMaxSteps = 999;

/// Whether a level layout may hold this kind code.
bool isLayoutCode(char code);
/// A layout row as the board may use it: cut to 12 cells, unknown kind codes
/// emptied, each fault logged once with the file, the level and the row.
std::string checkedRow(const char* path, int level, int row, std::string text);

/// Starts the reading of one level: each file's fault is logged once from
/// here on, however many readers open it.
void beginLevel();

/// The row strings of every level element of the layout file whose "level"
/// matches, one list per element, in document order.
/// fileOk (when given) tells whether the file itself could be read.
std::vector<std::vector<std::string>> readLayouts(int level, const char* path = kLayoutFile, bool* fileOk = nullptr);

struct SpecialEntry {
    int row = 0;
    int col = 0;
    std::string type;
};
/// The special strings of the level, in document order. An attribute
/// missing from a child keeps the previous child's value.
std::vector<SpecialEntry> readSpecials(int level, const char* path = kSpecialFile);

struct Goal {
    int goalType = 0;
    int movesLeft = 0;
};
/// "gameType" and "target" as the board reads them: every element's
/// attributes in order, up to the first "level" of another number. An
/// unknown gameType reads as the water goal and a target outside 1..999 is
/// mended, each with one log line.
Goal readGoal(int level, const char* path = kLayoutFile);

/// The three star thresholds that follow the matching "level" attribute.
std::array<int, 3> readStarScores(int level, const char* path = kScoreFile);

/// The preset launcher kinds in firing order; empty when the level has no
/// entry. found tells an entry with no children from no entry at all.
std::vector<char> readPreset(int level, bool& found, const char* path = kPresetFile);

}  // namespace LevelFiles
