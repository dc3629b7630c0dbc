#pragma once

#include <string>
#include <vector>

namespace engine {

/// How much a log line matters. The game's own lines are all debug lines;
/// warnings report something that went wrong (a missing file, no device).
enum class LogLevel { Debug, Warning, Silent };

/// The debug log, printf-style formats. Lines go to the file given by
/// setLogFile(), or else to standard error when they reach the terminal's
/// level; the last lines are also kept, whatever their level, so the headless
/// driver can hand them out. Each call is one line: the text is the format
/// expanded verbatim, a trailing newline of the format is dropped and one
/// newline is written. Thread-safe.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// A line of the log at the warning level; written like log().
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// The lowest level that standard error shows while no log file is set:
/// Debug (the default) shows every line, Warning only warnings, Silent none.
void setTerminalLogLevel(LogLevel level);
LogLevel getTerminalLogLevel();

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
