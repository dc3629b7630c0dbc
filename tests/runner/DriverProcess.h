#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include <rapidjson/document.h>

/// The real `bubble` binary as a child process, talked to through pipes the
/// way a script would.
class DriverProcess {
public:
    /// Starts `bubble` with these arguments ("--headless" is not implied).
    explicit DriverProcess(const std::vector<std::string>& args);
    ~DriverProcess();
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    /// Sends one line and returns the answer line ("" after a time-out or
    /// when the driver closed its output).
    std::string send(const std::string& line);
    /// Sends one line and parses the answer (a parse failure fails the test).
    rapidjson::Document request(const std::string& line);

    /// Writes raw bytes to the driver's input.
    bool write(const std::string& data);
    /// Closes the driver's input (end of stdin).
    void closeInput();
    /// Waits for the exit; returns the exit code, or -1 when it did not end
    /// in time or was killed by a signal.
    int wait();
    /// The child's process id (to read its /proc entries).
    pid_t pid() const { return pid_; }
    /// Everything left on standard output after the exit.
    std::string remainingOutput();
    /// Standard error so far (after wait(): all of it).
    std::string errorOutput();

private:
    bool readLine(std::string& line);
    void drainStderr(int timeoutMs);
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::string outBuffer_, errBuffer_;
    bool outClosed_ = false;
    int exitCode_ = -2;
};

/// Runs `bubble args...` with the given input, then the end of input.
struct RunResult {
    int exitCode;
    std::string stdOut;
    std::string stdErr;
};
RunResult runDriver(const std::vector<std::string>& args, const std::string& input = "");
