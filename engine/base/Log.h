#pragma once

#include <string>
#include <vector>

namespace engine {

/// The debug log: one level, printf-style formats. Lines go to standard error
/// or to the file given by setLogFile(); the last lines are also kept so the
/// headless driver can hand them out.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Sends the log to a file from now on; false (and stderr kept) when the file
/// cannot be opened.
bool setLogFile(const std::string& path);
/// Log lines written since the last call, oldest first.
std::vector<std::string> takeLogLines();
/// Stops (or resumes) keeping lines for takeLogLines().
void setLogCapture(bool enabled);

}  // namespace engine
