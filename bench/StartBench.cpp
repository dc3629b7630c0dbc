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

// One start of the program, as a script starts it: it asks for a frame at
// once and quits after the answer.
Start startOnce(const std::string& store) {
    Start s;
    int in[2], out[2];
    if (pipe(in) != 0) return s;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return s;
    }
    Clock::time_point t0 = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
        close(in[1]);
        close(out[0]);
        execl(program(), program(), "--headless", "--level", "1", "--store", store.c_str(), nullptr);
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    if (child < 0) {
        close(in[1]);
        close(out[0]);
        return s;
    }
    const std::string advance = "{\"op\":\"advance\",\"seconds\":0.02}\n";
    const std::string quit = "{\"op\":\"quit\"}\n";
    bool wrote = write(in[1], advance.data(), advance.size()) == static_cast<ssize_t>(advance.size());
    std::string answer;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') answer += c;
    s.firstFrameMs = ms(Clock::now() - t0);
    wrote = wrote && write(in[1], quit.data(), quit.size()) == static_cast<ssize_t>(quit.size());
    close(in[1]);
    while (read(out[0], &c, 1) == 1) {
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    pid_t waited = wait4(child, &status, 0, &usage);
    s.exitMs = ms(Clock::now() - t0);
    s.cpuMs = cpuMs(usage);
    s.ok = wrote && waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           answer.find("\"ok\":true") != std::string::npos;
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
