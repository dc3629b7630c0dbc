/*
 * Runs the program under test as a child process and talks to it over three pipes, one line per
 * request and one per answer. Output is gathered in a buffer and handed out line by line, while
 * standard error is drained into a second buffer during the waits so that a talkative child does
 * not block. Waiting closes the child's input, reaps it and remembers the exit code; the
 * destructor kills a child whose exit was not recorded. A one-shot helper strings these steps
 * together for runs whose whole input is known beforehand.
 */
#include "tests/runner/DriverProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Generous: a driver that does not answer in this time is hung, not slow.
// A sanitizer build runs the driver several times slower, and CI runs many
// of them at once.
#ifdef BUBBLE_SANITIZED_BUILD
constexpr int kTimeoutMs = 180000;
#else
constexpr int kTimeoutMs = 20000;
#endif

// Resetting to -1 makes a second close harmless, so closeInput(), wait() and the destructor can
// each close the same descriptor.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

DriverProcess::DriverProcess(const std::vector<std::string>& args) {
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        ADD_FAILURE() << "pipe failed";
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(inPipe[0], STDIN_FILENO);
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        // The child must drop its own copy of inPipe[1] in particular: while a write end is open,
        // its standard input never reaches the end.
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) ::close(fd);
        std::vector<char*> argv;
        std::string binary = BUBBLE_BINARY;
        argv.push_back(binary.data());
        // execv wants mutable pointers. The copies are complete before their addresses are taken,
        // so no reallocation moves them.
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers
        // inherited from the test process.
        _exit(127);
    }
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    // The parent keeps just these ends. With outPipe[1] or errPipe[1] still open here, reads would
    // not see the end of output after the child exits.
    in_ = inPipe[1];
    out_ = outPipe[0];
    err_ = errPipe[0];
    // A driver that died must not kill the test with SIGPIPE on the next write.
    signal(SIGPIPE, SIG_IGN);
    fcntl(err_, F_SETFL, O_NONBLOCK);
}

DriverProcess::~DriverProcess() {
    closeFd(in_);
    // -2 means that wait() has recorded no exit. Once the child is reaped its id may be reused, so
    // it must not be signalled then.
    if (pid_ > 0 && exitCode_ == -2) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    closeFd(out_);
    closeFd(err_);
}

// The time-out applies to each poll, not to the whole call: 0 takes what is there now, 100 allows
// up to 100 ms for each further piece.
void DriverProcess::drainStderr(int timeoutMs) {
    if (err_ < 0) return;
    char buffer[4096];
    for (;;) {
        pollfd p{err_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return;
        ssize_t n = ::read(err_, buffer, sizeof buffer);
        if (n <= 0) {
            if (n == 0) closeFd(err_);
            return;
        }
        errBuffer_.append(buffer, static_cast<size_t>(n));
    }
}

bool DriverProcess::readLine(std::string& line) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    for (;;) {
        // The buffer is searched before the closed flag, so lines received before the end are
        // still delivered. From "a\nb\nc" come "a" and "b"; "c" stays in the buffer for
        // remainingOutput().
        if (auto nl = outBuffer_.find('\n'); nl != std::string::npos) {
            line = outBuffer_.substr(0, nl);
            outBuffer_.erase(0, nl + 1);
            return true;
        }
        if (outClosed_) return false;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // The driver may log a lot; keep its stderr pipe from filling up.
        drainStderr(0);
        pollfd p{out_, POLLIN, 0};
        // Capped at 100 ms so that the loop returns to draining stderr even while the child prints
        // no answer.
        if (poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 100))) <= 0) continue;
        char buffer[4096];
        ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n <= 0) {
            outClosed_ = true;
        } else {
            outBuffer_.append(buffer, static_cast<size_t>(n));
        }
    }
}

// One write may take part of the data, so the loop resumes at done. With SIGPIPE ignored, a child
// that has gone shows up as false.
bool DriverProcess::write(const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(in_, data.data() + done, data.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string DriverProcess::send(const std::string& line) {
    if (!write(line + "\n")) return "";
    std::string answer;
    if (!readLine(answer)) return "";
    return answer;
}

rapidjson::Document DriverProcess::request(const std::string& line) {
    std::string answer = send(line);
    rapidjson::Document doc;
    doc.Parse(answer.c_str());
    EXPECT_FALSE(doc.HasParseError()) << "request " << line << " got a line that is not JSON: '" << answer << "'";
    EXPECT_TRUE(!doc.HasParseError() && doc.IsObject() && doc.HasMember("ok") && doc["ok"].IsBool())
        << "request " << line << " got: " << answer;
    // The checks above record a failure without stopping, so callers get an empty object in place
    // of a non-object.
    if (doc.HasParseError() || !doc.IsObject()) doc.SetObject();
    return doc;
}

void DriverProcess::closeInput() { closeFd(in_); }

int DriverProcess::wait() {
    // The child can be reaped once; later calls return the remembered code.
    if (exitCode_ != -2) return exitCode_;
    closeInput();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
    int status = 0;
    for (;;) {
        // A child blocked on a full stderr pipe would never exit, so it is drained between the
        // checks.
        drainStderr(0);
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            exitCode_ = -1;
            return exitCode_;
        }
        usleep(5000);
    }
    drainStderr(100);
    // exit(2) gives 2; death by a signal gives -1, the same as a time-out.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitCode_;
}

std::string DriverProcess::remainingOutput() {
    std::string line, all;
    while (readLine(line)) all += line + "\n";
    // Adds a last line that has no newline, which readLine() does not return.
    all += outBuffer_;
    outBuffer_.clear();
    return all;
}

std::string DriverProcess::errorOutput() {
    drainStderr(0);
    return errBuffer_;
}

RunResult runDriver(const std::vector<std::string>& args, const std::string& input) {
    DriverProcess process(args);
    process.write(input);
    // Order matters: the input ends first so that a child reading to its end can finish, and
    // stdout is read before wait(), which drains only stderr.
    process.closeInput();
    std::string out = process.remainingOutput();
    int code = process.wait();
    return {code, out, process.errorOutput()};
}
