// Start-up and the level report, measured on the real programs with the
// built content: the time from starting `bubble --headless --level 1` to the
// answer of its first frame (and on to its exit), the decoding of every
// content picture, and levelcheck over all levels with ten seeds.
// Wall-clock figures depend on what else the machine runs: each start is
// repeated and the minimum and median are printed, with the CPU time the
// process used, which depends far less on the machine's load.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/render/PngImage.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double cpuMs(const rusage& u) {
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

std::string scratchFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

// Another build of the program can be measured the same way (a before
// and after): BUBBLE_BENCH_BINARY names it.
const char* program() {
    const char* other = std::getenv("BUBBLE_BENCH_BINARY");
    return other && *other ? other : BUBBLE_BINARY;
}

struct Start {
    double firstFrameMs = 0;  // from the start to the first frame's answer
    double exitMs = 0;        // from the start to the end of the process
    double cpuMs = 0;         // CPU time of the process, all its threads
    bool ok = false;
};

// The program started as a script starts it, talked to a line at a time.
class DriverChild {
public:
    bool start(const std::vector<std::string>& args) {
        int in[2], out[2];
        if (pipe(in) != 0) return false;
        if (pipe(out) != 0) {
            close(in[0]);
            close(in[1]);
            return false;
        }
        std::vector<char*> argv{const_cast<char*>(program())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, STDERR_FILENO);
            close(in[1]);
            close(out[0]);
            execv(program(), argv.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
        if (pid_ < 0) {
            close(in_);
            close(out_);
            in_ = out_ = -1;
            return false;
        }
        return true;
    }
    /// Sends one request and reads its answer line; true when it says ok.
    bool ask(const std::string& request) {
        std::string line = request + "\n";
        if (write(in_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return false;
        std::string answer;
        char c;
        while (read(out_, &c, 1) == 1 && c != '\n') answer += c;
        return answer.find("\"ok\":true") != std::string::npos;
    }
    /// Resident memory of the program now, in MiB (0 when unknown).
    double residentMB() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
        return 0;
    }
    /// Asks it to quit and waits; true when it ended well.
    bool finish(rusage& usage) {
        const std::string quit = "{\"op\":\"quit\"}\n";
        bool wrote = write(in_, quit.data(), quit.size()) == static_cast<ssize_t>(quit.size());
        close(in_);
        char c;
        while (read(out_, &c, 1) == 1) {
        }
        close(out_);
        int status = 0;
        pid_t waited = wait4(pid_, &status, 0, &usage);
        return wrote && waited == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
};

// One start of the program: it asks for a frame at once and quits after
// the answer.
Start startOnce(const std::string& store) {
    Start s;
    Clock::time_point t0 = Clock::now();
    DriverChild driver;
    if (!driver.start({"--headless", "--level", "1", "--store", store})) return s;
    bool answered = driver.ask("{\"op\":\"advance\",\"seconds\":0.02}");
    s.firstFrameMs = ms(Clock::now() - t0);
    rusage usage{};
    bool ended = driver.finish(usage);
    s.exitMs = ms(Clock::now() - t0);
    s.cpuMs = cpuMs(usage);
    s.ok = answered && ended;
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Goal: under 120 ms from the start to the first frame of level 1.
void BM_GoalStartToFirstFrame(benchmark::State& state) {
    std::string folder = scratchFolder("bubble-bench-start");
    if (folder.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    std::string store = folder + "/store.db";
    startOnce(store);  // the first start makes the store and warms the file cache
    std::vector<double> first, exit, cpu;
    for (auto _ : state) {
        Start s = startOnce(store);
        if (!s.ok) {
            state.SkipWithError("the program did not answer its first frame");
            break;
        }
        first.push_back(s.firstFrameMs);
        exit.push_back(s.exitMs);
        cpu.push_back(s.cpuMs);
        state.SetIterationTime(s.firstFrameMs / 1e3);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (first.empty()) return;
    state.counters["first_frame_min_ms"] = *std::min_element(first.begin(), first.end());
    state.counters["first_frame_median_ms"] = median(first);
    state.counters["exit_median_ms"] = median(exit);
    state.counters["cpu_median_ms"] = median(cpu);
    state.counters["goal_ms"] = 120;
}
BENCHMARK(BM_GoalStartToFirstFrame)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

// Goal: a headless GL run of level 1 under 250 MB of resident memory over
// 60 s of frames, flat after the start: the driver program itself, as
// scripts and the screenshot tests run it.
void BM_GoalDriverResidentMemoryGL(benchmark::State& state) {
    std::string folder = scratchFolder("bubble-bench-rss");
    if (folder.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    double at10 = 0, at30 = 0, at60 = 0;
    for (auto _ : state) {
        DriverChild driver;
        if (!driver.start({"--headless", "--level", "1", "--render", "gl", "--store", folder + "/store.db"})) {
            state.SkipWithError("cannot start the program");
            break;
        }
        bool ok = true;
        for (int second = 1; second <= 60 && ok; ++second) {
            ok = driver.ask("{\"op\":\"advance\",\"seconds\":1}");
            if (second == 10) at10 = driver.residentMB();
            if (second == 30) at30 = driver.residentMB();
            if (second == 60) at60 = driver.residentMB();
        }
        rusage usage{};
        if (!driver.finish(usage) || !ok) {
            state.SkipWithError("no GL here, or the program failed");
            break;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    state.counters["rss_10s_MB"] = at10;
    state.counters["rss_30s_MB"] = at30;
    state.counters["rss_60s_MB"] = at60;
    state.counters["goal_MB"] = 250;
}
BENCHMARK(BM_GoalDriverResidentMemoryGL)->Iterations(1)->Unit(benchmark::kSecond);

// Every picture of the content tree decoded on one thread, through the
// decoder the game uses (arg 0) and through libpng alone (arg 1).
void BM_DecodeContentPictures(benchmark::State& state) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BUBBLE_CONTENT))
        if (entry.path().extension() == ".png")
            if (auto bytes = engine::FileUtils::readWholeFile(entry.path().string())) files.push_back(*bytes);
    double pixels = 0;
    for (auto _ : state) {
        pixels = 0;
        for (const std::string& bytes : files) {
            engine::PngImage image;
            std::string error;
            bool ok = state.range(0) == 0 ? engine::decodePng(bytes, image, error)
                                          : engine::decodePngWithLibpng(bytes, image, error);
            if (!ok) {
                state.SkipWithError(error.c_str());
                return;
            }
            pixels += double(image.width) * image.height;
        }
    }
    state.SetLabel(state.range(0) == 0 ? "game's decoder" : "libpng alone");
    state.counters["pictures"] = static_cast<double>(files.size());
    state.counters["Mpx"] = pixels / 1e6;
    state.counters["Mpx_per_s"] = benchmark::Counter(pixels / 1e6 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeContentPictures)->Arg(0)->Arg(1)->Iterations(2)->Unit(benchmark::kMillisecond);

// Goal: levelcheck over 280 levels with 10 seeds (the strong bot) in under
// 30 s, one run per core at a time.
void BM_GoalLevelcheck280Levels10Seeds(benchmark::State& state) {
    std::string folder = scratchFolder("bubble-bench-levelcheck");
    if (folder.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency() > 1 ? std::thread::hardware_concurrency() - 1 : 1u);
    std::string command = std::string(LEVELCHECK_BINARY) + " --levels 1-280 --seeds 10 --bots strong --jobs " +
                          std::to_string(jobs) + " --out " + folder + "/report > /dev/null 2>&1";
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        rusage before{}, after{};
        getrusage(RUSAGE_CHILDREN, &before);
        Clock::time_point t0 = Clock::now();
        int status = std::system(command.c_str());
        wall = ms(Clock::now() - t0) / 1e3;
        getrusage(RUSAGE_CHILDREN, &after);
        cpu = (cpuMs(after) - cpuMs(before)) / 1e3;
        // Exit code 3 only says some level is too hard for the bot.
        if (status == -1 || !WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3)) {
            state.SkipWithError("levelcheck failed");
            break;
        }
        state.SetIterationTime(wall);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    state.counters["wall_s"] = wall;
    state.counters["cpu_s"] = cpu;
    state.counters["cpu_ms_per_run"] = cpu * 1e3 / 2800;
    state.counters["jobs"] = jobs;
    state.counters["goal_s"] = 30;
}
BENCHMARK(BM_GoalLevelcheck280Levels10Seeds)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
