/*
 * Builds the store keys that contain a number or a suffix, so that code going through these
 * functions spells a key the same way when writing and reading.
 */
#include "progress/StoreKeys.h"

#include <cstdio>

namespace StoreKey {

namespace {
std::string formatted(const char* format, int n) {
    // The longest result here is FirstShowMap_ with a negative ten-digit number, 24 characters and
    // the terminator.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}
}  // namespace

std::string levelStar(int level) { return formatted(LEVEL_STAR_FORMAT, level); }
std::string firstShowMap(int section) { return formatted(FIRST_SHOW_MAP_FORMAT, section); }
std::string guide(int level) { return formatted("guide%d", level); }
std::string taskProgress(const std::string& task) { return task + TASK_SUFFIX; }
std::string taskFinish(const std::string& task) { return task + FINISH_SUFFIX; }
std::string achieveProgress(const std::string& achievement) { return achievement + ACHIEVE_SUFFIX; }
std::string achieveDegree(const std::string& achievement) { return achievement + ACHIEVE_DEGREE_SUFFIX; }

}  // namespace StoreKey
