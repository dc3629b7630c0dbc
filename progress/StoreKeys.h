#pragma once

#include <string>

/// Every key of the persistent store, spelled exactly as stored. Nothing keeps
/// progress in memory: each reader asks the store at the moment it needs a
/// value and names the default at the read. Where different readers of one
/// key use different defaults, both are named here, because that difference
/// is part of how the game behaves (a fresh install counts as level 1 for the
/// adverts but as "no level won" for the map).
namespace StoreKey {

// --- level progress and economy ---------------------------------------------
inline constexpr const char* CURR_LEVEL = "CURR_LEVEL";
/// "CURR_LEVEL" at most reads: nothing won yet.
inline constexpr int kCurrLevelDefault = 0;
/// "CURR_LEVEL" in the advert gating, the advert-offer and settings dialogs,
/// several reads of the map and the title's play button.
inline constexpr int kCurrLevelDefaultOne = 1;
inline constexpr int kLastLevel = 280;
inline constexpr const char* LEVEL_STAR_FORMAT = "LEVEL_%d_STAR";
inline constexpr const char* FIRST_SHOW_MAP_FORMAT = "FirstShowMap_%d";
inline constexpr const char* FirstShowMap_1 = "FirstShowMap_1";
inline constexpr const char* Coin = "Coin";
inline constexpr const char* PROP_COLOR = "PROP_COLOR";
inline constexpr const char* PROP_BOMB = "PROP_BOMB";
inline constexpr const char* PROP_VINE = "PROP_VINE";
inline constexpr const char* Version = "Version";
/// Read true at the title's play button, false at the title's start-up read.
inline constexpr const char* firstTime = "firstTime";

// --- lives --------------------------------------------------------------------
inline constexpr const char* life = "life";
inline constexpr const char* maxlife = "maxlife";
inline constexpr int kMaxLifeDefault = 5;
inline constexpr const char* isFirstPlayGame = "isFirstPlayGame";
inline constexpr const char* istimeone = "istimeone";
inline constexpr const char* timenow = "timenow";
/// Local wall-clock time of the last lives update; each is read with the
/// current value of the same field as its default.
inline constexpr const char* year = "year";
inline constexpr const char* month = "month";
inline constexpr const char* day = "day";
inline constexpr const char* hour = "hour";
inline constexpr const char* min = "min";
inline constexpr const char* second = "second";

// --- daily limits (day-of-year marks, 0..365) -----------------------------------
inline constexpr const char* LastVideoDay = "LastVideoDay";
inline constexpr const char* watchTimes = "watchTimes";
inline constexpr const char* LastLifeVideoDay = "LastLifeVideoDay";
inline constexpr const char* lifeTimes = "lifeTimes";
inline constexpr const char* LastPropVideoDay = "LastPropVideoDay";
inline constexpr const char* watchPropTimes = "watchPropTimes";

// --- daily reward and spin ----------------------------------------------------------
/// Day-of-year mark + 1 of the last claimed reward; 0 = never claimed.
inline constexpr const char* LastDailyDay = "LastDailyDay";
inline constexpr const char* continueDay = "continueDay";
inline constexpr const char* dailyGuide = "dailyGuide";
inline constexpr const char* Spin_Reward_Last_Date = "Spin_Reward_Last_Date";
/// An absent date code; never equal to a real one.
inline constexpr int kAbsentDateCode = 1000000;
inline constexpr const char* Spin_Times = "Spin_Times";

// --- daily tasks and achievements ------------------------------------------------
inline constexpr const char* LastLoginDay = "LastLoginDay";
inline constexpr const char* kTaskNames[12] = {
    "COMPLETE_LEVEL", "SAVE_BIRDS", "GET_WATER", "CLEAR_BUBBLES",
    "USE_COLOR_PORP", "USE_BOMB_PROP", "USE_VINE_PROP", "WATCH_VIDEO",
    "PLAY_SLOT_MACHINE", "BUY_PROPS", "COMPLETE_ALL", "DROP_BUBBLES"};
inline constexpr const char* kAchievementNames[4] = {
    "COMPLETE_LEVEL", "GET_STARS", "USE_PROPS", "LOGIN"};
inline constexpr const char* TASK_SUFFIX = "_TASK";
inline constexpr const char* FINISH_SUFFIX = "_FINISH";
inline constexpr const char* ACHIEVE_SUFFIX = "_ACHIEVE";
inline constexpr const char* ACHIEVE_DEGREE_SUFFIX = "_ACHIEVE_DEGREE";

// --- tutorial ---------------------------------------------------------------------
/// "guide" + level number for the levels with a tutorial; true = not shown yet.
inline constexpr int kGuideLevels[25] = {1, 2, 3, 4, 6, 8, 10, 12, 15, 17, 20, 25, 30,
                                         41, 61, 81, 91, 101, 121, 141, 161, 181, 201, 221, 241};
inline constexpr const char* guide_move = "guide_move";
inline constexpr const char* guide_power_bomb = "guide_power_bomb";

// --- settings, rating and social network ------------------------------------------
inline constexpr const char* musicOn = "musicOn";
inline constexpr const char* soundOn = "soundOn";
inline constexpr const char* rateTimes = "rateTimes";
inline constexpr const char* FacebookFirstLogin = "FacebookFirstLogin";

/// "LEVEL_%d_STAR" for a level number (1..280).
std::string levelStar(int level);
/// "FirstShowMap_%d" for a map section number (1..7).
std::string firstShowMap(int section);
/// "guide%d" for a level number.
std::string guide(int level);
/// A task's progress ("COMPLETE_LEVEL_TASK") and claimed flag ("..._FINISH").
std::string taskProgress(const std::string& task);
std::string taskFinish(const std::string& task);
/// An achievement's progress ("LOGIN_ACHIEVE") and tier ("..._ACHIEVE_DEGREE").
std::string achieveProgress(const std::string& achievement);
std::string achieveDegree(const std::string& achievement);

}  // namespace StoreKey
