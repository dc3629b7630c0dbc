#pragma once

#include <string>
#include <vector>

namespace engine {

/// The debug log: one level, printf-style formats. Lines go to standard error
/// or to the file given by setLogFile(); the last lines are also kept so the
/// headless driver can hand them out. Each call is one line: the text is the
/// format expanded verbatim, a trailing newline of the format is dropped and
/// one newline is written. Thread-safe.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Sends the log to a file (truncated) from now on; false (and the previous
/// destination kept) when the file cannot be opened. "" goes back to stderr.
bool setLogFile(const std::string& path);
/// Log lines written since the last call, oldest first, without newlines.
/// At most the last 10000 lines are kept between two calls.
std::vector<std::string> takeLogLines();
/// Stops (or resumes) keeping lines for takeLogLines(); stopping drops the
/// lines kept so far. Capture is on from the start.
void setLogCapture(bool enabled);

}  // namespace engine
