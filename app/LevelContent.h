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

/// Starts decoding, on the texture loader's threads, the pictures this
/// level's set-up draws: the sheets, the armatures', its section's
/// background and curtain and those of the board and its heads-up display.
/// Each is taken from those threads where it is used, so no picture is
/// decoded twice and the main thread builds the scene while the rest decode.
/// A picture asked for again is not queued again.
void queueLevelPictures(int level);
/// The same for the pictures a level shows later: its banners, scores,
/// sparks, birds and win (the board itself queues some of them at set-up).
void queuePlayPictures();
/// The same for a start straight into this level, with the pictures of the
/// title that the launch builds before the level replaces it, and those the
/// board asks for at set-up (the first frame waits for them).
void queueStartPictures(int level);

}  // namespace LevelContent
