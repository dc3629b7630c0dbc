#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <mutex>

namespace engine {
namespace {

// At most this many lines wait for takeLogLines(); older ones are dropped.
constexpr size_t kMaxCapturedLines = 10000;

struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;  // nullptr: standard error
    LogLevel terminal = LogLevel::Debug;
    bool capture = true;
    std::deque<std::string> lines;
};

LogState& state() {
    static LogState* s = new LogState;  // lives for the process, also during exit
    return *s;
}

void write(LogLevel level, const char* format, va_list args) {
    if (!format) return;
    char stackBuf[1024];
    std::string line;
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(stackBuf, sizeof stackBuf, format, args);
    if (n < 0) {
        line = format;  // a broken format: keep the text as given
    } else if (static_cast<size_t>(n) < sizeof stackBuf) {
        line.assign(stackBuf, static_cast<size_t>(n));
    } else {
        line.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(static_cast<size_t>(n));
    }
    va_end(copy);
    // One line per call: a format that ends with its own newline gets no second one.
    if (!line.empty() && line.back() == '\n') line.pop_back();

    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    FILE* out = s.file ? s.file : level >= s.terminal ? stderr : nullptr;
    if (out) {
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
        std::fflush(out);
    }
    if (s.capture) {
        s.lines.push_back(std::move(line));
        while (s.lines.size() > kMaxCapturedLines) s.lines.pop_front();
    }
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::Debug, format, args);
    va_end(args);
}

void logWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write(LogLevel::Warning, format, args);
    va_end(args);
}

void setTerminalLogLevel(LogLevel level) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Silent is a threshold, not a level a line can have.
    s.terminal = level;
}

LogLevel getTerminalLogLevel() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.terminal;
}

bool setLogFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (path.empty()) {
        if (s.file) std::fclose(s.file);
        s.file = nullptr;
        return true;
    }
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    if (s.file) std::fclose(s.file);
    s.file = f;
    return true;
}

std::vector<std::string> takeLogLines() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    std::vector<std::string> out(std::make_move_iterator(s.lines.begin()),
                                 std::make_move_iterator(s.lines.end()));
    s.lines.clear();
    return out;
}

void setLogCapture(bool enabled) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.capture = enabled;
    if (!enabled) s.lines.clear();
}

}  // namespace engine
