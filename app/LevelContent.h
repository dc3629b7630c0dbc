#pragma once

/// The sprite sheets and armatures a level draws with, in the order the level
/// loading screen loads them. That screen loads them a piece per frame; a
/// level entered directly (the headless driver's --level, tests) loads them
/// all at once with loadLevelContentNow().
namespace LevelContent {

extern const char* const kSheetNames[5];
extern const char* const kArmatureNames[27];
extern const char* const kSkeletonNames[9];

/// Loads the five sheets and registers the 27 armatures now, on this thread.
/// Content already loaded is kept; a missing file logs and is skipped.
void loadLevelContentNow();

/// Starts decoding, on the texture loader's threads, the pictures that a
/// start straight into this level draws before its first frame: the title's,
/// the sheets, the armatures' and the level's own. Each is then taken from
/// those threads where it is used, so no picture is decoded twice and the
/// main thread builds the scenes while the rest decode.
void queueStartPictures(int level);

}  // namespace LevelContent
