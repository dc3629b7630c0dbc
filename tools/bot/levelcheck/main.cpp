// levelcheck: plays levels with several seeds through the level bot, every
// run in a child process of its own (one per core at a time), and writes the
// verification report: CSV, a readable summary, a chart and the proposed
// star thresholds for the level generator.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tools/bot/LevelBot.h"
#include "tools/bot/LocalStage.h"
#include "tools/bot/levelcheck/LevelReport.h"
#include "tools/bot/levelcheck/Proposal.h"
#include "tools/levelgen/Adjustments.h"
#include "tools/levelgen/TargetCurve.h"

namespace {

// One child process's work. The whole list is made before the first fork, so a child finds its own
// entry in its copy of the parent's memory and needs no arguments.
struct Job {
    int level;
    uint32_t seed;
    bot::Player player;
    bool boosters;  // the strong bot with one of each booster
};

// The command line as parsed, with the defaults for what is not given. An empty level list and 0
// jobs mean "not given"; parse fills both in once it has read every argument.
struct Settings {
    std::vector<int> levels;
    int seeds = 5;
    uint32_t firstSeed = 1;
    int jobs = 0;
    std::string out = "levelcheck-report";
    std::vector<std::string> contentDirs;
    // Wall-clock seconds one run may take, counted from its fork.
    double timeout = 300;
    bool verbose = false;
    bool trace = false;
    std::string note;
    std::vector<bot::Player> players{bot::Player::Strong, bot::Player::Model};
    bool withBoosters = false;  // the strong bot also plays with boosters
    std::string curve = LEVELCHECK_CURVE;
    std::string propose;
    // The file proposeAdjustments starts from. Its comments also go into the report as tuning
    // notes, even when no proposal is asked for.
    std::string adjust;
    bool openBudget = false;
    bool rerolls = false;
};

// Printed under the reason whenever parse refuses the command line. There is no help option of its
// own: --help ends up here as an unknown option.
const char* kUsage =
    "usage: levelcheck [--levels 1-280] [--seeds N] [--first-seed S] [--jobs J] [--out DIR]\n"
    "                  [--bots strong,model] [--curve FILE] [--content DIR]... [--timeout SECONDS]\n"
    "                  [--propose FILE [--adjust FILE] [--open-budget] [--rerolls]] [--boosters]\n"
    "                  [--note TEXT]\n"
    "                  [--verbose] [--trace]\n"
    "Plays each level with seeds S..S+N-1 through the strong bot and the player model and writes\n"
    "DIR/summary.md, DIR/levels.csv, DIR/runs.csv, DIR/chart.png and DIR/stars-adjustments.txt.\n"
    "--levels takes numbers and ranges joined by commas (\"1-40,81,120-125\").\n"
    "--curve is the target curve the report compares the player model with.\n"
    "--propose writes an adjustments file from the runs: step budgets that meet the curve and\n"
    "star thresholds from the player model, keeping the other keys of --adjust. With\n"
    "--open-budget the levels were played with budgets far above their own (levelgen\n"
    "--steps-scale), and the budgets are read off the steps each win took; --rerolls gives\n"
    "the layouts that break the rules another draw.\n"
    "--boosters (or boosters in --bots) also lets the strong bot play with one of each booster.\n"
    "--note adds a paragraph to the summary; --verbose shows the game's log, --trace each\n"
    "turn of the bot and the grid at the end (best with one level and one seed).\n";

// Appends the levels of a list such as "1-3,8" (1, 2, 3, 8) in the order written, repeats
// included. On a bad part it returns false with the earlier parts already in `out`, so the caller
// has to drop the list.
bool parseLevels(const std::string& spec, std::vector<int>& out) {
    size_t i = 0;
    while (i < spec.size()) {
        size_t comma = spec.find(',', i);
        std::string part = spec.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
        int a = 0, b = 0;
        char tail = 0;
        // The extra %c catches text after the numbers, so the count of conversions tells a clean
        // part from a bad one. "1-40" gives 2 and is a range. "81" gives 1 here and 1 in the next
        // pattern, a range of one level. "1-40x" gives 3 here and then 2, since the second pattern
        // reads 1 and "-", and is refused.
        if (std::sscanf(part.c_str(), "%d-%d%c", &a, &b, &tail) == 2) {
        } else if (std::sscanf(part.c_str(), "%d%c", &a, &tail) == 1) {
            b = a;
        } else {
            return false;
        }
        // Refuses level 0, backward ranges such as 5-3, and ends so high that the loop below would
        // fill memory.
        if (a < 1 || b < a || b > 100000) return false;
        for (int l = a; l <= b; ++l) out.push_back(l);
        if (comma == std::string::npos) break;
        // After a trailing comma `i` is at the end and the loop stops, so "1-3," reads as 1-3. In
        // "1,,3" the empty part matches neither pattern and the list is refused.
        i = comma + 1;
    }
    return !out.empty();
}

// Reads the arguments from left to right, so a later option overrides an earlier one; only
// --content adds to what is there. On false, `error` holds the reason and `s` may be half filled.
bool parse(int argc, char** argv, Settings& s, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value, whatever it looks like, and moves `i`
        // past it so that the loop does not read it as an option.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--verbose") {
            s.verbose = true;
        } else if (a == "--open-budget") {
            s.openBudget = true;
        } else if (a == "--rerolls") {
            s.rerolls = true;
        } else if (a == "--boosters") {
            s.withBoosters = true;
        } else if (a == "--bots") {
            if (!value(v)) return false;
            // Starts from no players, so "--bots boosters" leaves the list empty and main plays
            // only the runs with boosters.
            s.players.clear();
            // The added comma closes the last name, so the loop needs no special case for it:
            // "strong,model" becomes "strong,model," and gives two names.
            std::string rest = v + ",";
            for (size_t at = 0, comma; (comma = rest.find(',', at)) != std::string::npos; at = comma + 1) {
                std::string name = rest.substr(at, comma - at);
                if (name == "strong") s.players.push_back(bot::Player::Strong);
                else if (name == "model") s.players.push_back(bot::Player::Model);
                else if (name == "boosters") s.withBoosters = true;
                else {
                    error = "--bots: '" + name + "' is none of strong, model and boosters";
                    return false;
                }
            }
        } else if (a == "--curve") {
            if (!value(s.curve)) return false;
        } else if (a == "--propose") {
            if (!value(s.propose)) return false;
        } else if (a == "--adjust") {
            if (!value(s.adjust)) return false;
        } else if (a == "--trace") {
            s.trace = true;
        } else if (a == "--note") {
            if (!value(s.note)) return false;
        } else if (a == "--levels") {
            if (!value(v)) return false;
            s.levels.clear();
            if (!parseLevels(v, s.levels)) {
                error = "--levels: '" + v + "' is not a list of levels such as 1-40,81";
                return false;
            }
        } else if (a == "--seeds" || a == "--first-seed" || a == "--jobs" || a == "--timeout") {
            if (!value(v)) return false;
            char* end = nullptr;
            double n = std::strtod(v.c_str(), &end);
            // The whole value has to be a number, so "5x" is refused. Only --first-seed may be 0.
            // The limit of 1e9 fits both int and uint32_t in the casts below, which cut off
            // fractions: "--seeds 2.7" plays 2 seeds.
            if (end == v.c_str() || *end != '\0' || n < (a == "--first-seed" ? 0 : 1) || n > 1e9) {
                error = a + ": '" + v + "' is not a positive number";
                return false;
            }
            if (a == "--seeds") s.seeds = static_cast<int>(n);
            else if (a == "--first-seed") s.firstSeed = static_cast<uint32_t>(n);
            else if (a == "--jobs") s.jobs = static_cast<int>(n);
            else s.timeout = n;
        } else if (a == "--out") {
            if (!value(s.out)) return false;
        } else if (a == "--content") {
            if (!value(v)) return false;
            s.contentDirs.push_back(v);
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    if (s.levels.empty()) parseLevels("1-280", s.levels);
    // hardware_concurrency may return 0 when the number of cores is unknown; without the floor of
    // 1 the pool in main would never start a run.
    if (s.jobs <= 0) s.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return true;
}

/// The child's side: one level, one seed, one JSON line into the pipe.
[[noreturn]] void runChild(const Job& job, const Settings& s, int fd) {
    // Only the child's own stderr is redirected, so the parent's progress lines still show. If
    // /dev/null does not open, the run goes on with its log visible.
    if (!s.verbose && !s.trace) {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
    }
    // Declared outside the block so that the stage and the bot are destroyed before the line is
    // written; _exit below would not run their destructors.
    std::string line;
    {
        bot::LocalStage stage(s.contentDirs);
        // The bots play as a player who has read the tutorial pages: a page
        // would only pause the level (and hand out its booster), and the
        // page for the last few steps would make a level play otherwise
        // with another budget.
        stage.skipGuides();
        if (job.boosters) stage.stockBoosters(1);
        stage.enterLevel(job.level, job.seed);
        bot::BotSettings settings;
        settings.useBoosters = job.boosters;
        settings.player = job.player;
        settings.seed = job.seed;
        if (s.trace) settings.trace = stderr;
        bot::LevelBot player(settings);
        bot::BotResult r = player.play([&stage] { stage.frame(); });
        r.level = job.level;
        r.seed = job.seed;
        line = r.toJson() + "\n";
    }
    size_t done = 0;
    // A write to a pipe may take only part of the line, so the loop goes on from the first byte
    // not yet sent. On an error it gives up, and the parent works with what arrived.
    while (done < line.size()) {
        ssize_t n = write(fd, line.data() + done, line.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // Leaves without the exit handlers and stdio buffers inherited from the parent, which are the
    // parent's to run and flush. The status is 0 even after a failed write: the parent judges the
    // run by its text.
    _exit(0);
}

// The parent's record of a child that has not been reaped yet. It holds the read end of the
// child's pipe, closed once when the child is reaped, and `text` grows with each drain. `killed`
// marks a run ended for taking too long, so that it is not reported as a crash.
struct Running {
    Job job;
    int fd;
    std::string text;
    std::chrono::steady_clock::time_point started;
    bool killed = false;
};

/// Reads the flat JSON line of a child back into a result.
bot::BotResult parseResult(const Job& job, const std::string& text) {
    bot::BotResult r;
    // These four come from the job and not from the text, so a run that wrote nothing still finds
    // its place in the report.
    r.level = job.level;
    r.seed = job.seed;
    r.player = job.player;
    r.boosters = job.boosters;
    // Looks for the key with its quotes and colon, so "score" does not match "scoreAtWin". strtod
    // stops at the comma after the number; a missing key gives 0.
    auto number = [&](const char* key) -> double {
        std::string k = std::string("\"") + key + "\":";
        size_t at = text.find(k);
        return at == std::string::npos ? 0 : std::strtod(text.c_str() + at + k.size(), nullptr);
    };
    // True only for the exact text "key":true without a space; false and a missing key look the
    // same.
    auto flag = [&](const char* key) { return text.find(std::string("\"") + key + "\":true") != std::string::npos; };
    // A child that died before writing leaves no text. It still gives a result, with an error, so
    // that every finished job is counted.
    if (text.find("\"level\":") == std::string::npos) {
        r.error = "the run gave no result";
        return r;
    }
    r.won = flag("won");
    r.stuck = flag("stuck");
    r.goalType = static_cast<int>(number("goalType"));
    r.target = static_cast<int>(number("target"));
    r.collected = static_cast<int>(number("collected"));
    r.stepsBudget = static_cast<int>(number("stepsBudget"));
    r.stepsUsed = static_cast<int>(number("stepsUsed"));
    r.stepsNeeded = static_cast<int>(number("stepsNeeded"));
    r.stepsLeft = static_cast<int>(number("stepsLeft"));
    r.scoreAtWin = static_cast<int>(number("scoreAtWin"));
    r.score = static_cast<int>(number("score"));
    r.stars = static_cast<int>(number("stars"));
    r.turns = static_cast<int>(number("turns"));
    r.swaps = static_cast<int>(number("swaps"));
    r.freeBombs = static_cast<int>(number("freeBombs"));
    r.mispredicted = static_cast<int>(number("mispredicted"));
    r.missed = static_cast<int>(number("missed"));
    r.boostersUsed = static_cast<int>(number("boostersUsed"));
    r.virtualSeconds = number("virtualSeconds");
    size_t stars = text.find("\"starScores\":[");
    // The 14 skips the key, its colon and the bracket, so that sscanf starts at the first number.
    if (stars != std::string::npos) {
        std::sscanf(text.c_str() + stars + 14, "%d,%d,%d", &r.starScores[0], &r.starScores[1], &r.starScores[2]);
    }
    size_t err = text.find("\"error\":\"");
    // The 9 skips the key, the colon and the opening quote. The message runs to the next quote, or
    // to the end of the text if the line was cut short.
    if (err != std::string::npos) {
        size_t end = text.find('"', err + 9);
        r.error = text.substr(err + 9, end == std::string::npos ? std::string::npos : end - err - 9);
    }
    return r;
}

}  // namespace

// Reads the inputs, plays the jobs in a pool of forked children, then sorts the results and writes
// the report and, if asked, the proposal. Returns 2 for a bad command line or an unreadable curve
// or adjustments file, and 1 when a folder, file, pipe or fork fails.
int main(int argc, char** argv) {
    Settings s;
    std::string error;
    if (!parse(argc, argv, s, error)) {
        std::fprintf(stderr, "levelcheck: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    std::error_code ec;
    // Made before any run, so that a folder that cannot be created ends the program at once and
    // not after all the playing.
    std::filesystem::create_directories(s.out, ec);
    if (ec) {
        std::fprintf(stderr, "levelcheck: cannot make the folder '%s': %s\n", s.out.c_str(), ec.message().c_str());
        return 1;
    }
    // The command as the report and the head of the proposal show it, with the plain program name
    // in place of its path. Arguments are joined by spaces without quotes.
    std::string command;
    for (int i = 0; i < argc; ++i) {
        std::string arg = i == 0 ? "levelcheck" : argv[i];
        if (i > 0 && std::string(argv[i - 1]) == "--note") arg = "TEXT";  // the text stands in the summary itself
        command += (i ? " " : "") + arg;
    }

    TargetCurve curve;
    Adjustments adjustments;
    try {
        curve = readCurve(s.curve);
        if (!s.adjust.empty()) adjustments = readAdjustments(s.adjust);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "levelcheck: %s\n", e.what());
        return 2;
    }

    // The longest runs first (deep levels, the player model), so that no
    // long run is left alone at the end while the other cores wait.
    std::vector<Job> jobs;
    std::vector<int> order = s.levels;
    std::stable_sort(order.begin(), order.end(), [](int a, int b) { return a > b; });
    // The order is fixed here, whatever order --bots gave, and a player named twice there is still
    // played once. Levels 1 and 2 with two seeds give the model level 2 twice, then level 1 twice,
    // and then the same for the strong bot.
    for (bot::Player player : {bot::Player::Model, bot::Player::Strong}) {
        if (std::find(s.players.begin(), s.players.end(), player) == s.players.end()) continue;
        for (int level : order)
            for (int k = 0; k < s.seeds; ++k) jobs.push_back({level, s.firstSeed + static_cast<uint32_t>(k), player, false});
    }
    // These runs do not depend on the strong bot being among the players.
    if (s.withBoosters)
        for (int level : order)
            for (int k = 0; k < s.seeds; ++k)
                jobs.push_back({level, s.firstSeed + static_cast<uint32_t>(k), bot::Player::Strong, true});

    auto start = std::chrono::steady_clock::now();
    // Decoded once here, the pictures are shared by every child, which would
    // otherwise spend about a third of its run decoding them again.
    bot::LocalStage::loadSharedContent(s.contentDirs, s.levels);
    std::vector<bot::BotResult> results;
    std::map<pid_t, Running> running;
    size_t next = 0;
    // Output still waiting in stdio buffers would be copied into each child by fork, and a flush
    // there would write it a second time.
    std::fflush(nullptr);
    // Each pass fills the free places, drains the pipes, reaps the children that ended and kills
    // those over time. It ends when no job is left to start and no child is left to reap.
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < s.jobs) {
            int fds[2];
            if (pipe(fds) != 0) {
                std::perror("levelcheck: pipe");
                return 1;
            }
            pid_t pid = fork();
            if (pid < 0) {
                std::perror("levelcheck: fork");
                return 1;
            }
            // runChild does not return, so a child never gets into the parent's pool code below.
            if (pid == 0) {
                close(fds[0]);
                runChild(jobs[next], s, fds[1]);
            }
            // The child has its own copy of the write end. Kept open here, one descriptor would be
            // left per job, and the default 280 levels, 5 seeds and 2 bots make 2800 jobs.
            close(fds[1]);
            // The read loops below go on until a pipe has nothing more. On a blocking pipe they
            // would hang on a child that is still playing, and the timeouts would wait with them.
            fcntl(fds[0], F_SETFL, O_NONBLOCK);
            running[pid] = Running{jobs[next], fds[0], "", std::chrono::steady_clock::now()};
            ++next;
        }
        // Drain the pipes, so no child waits on a full one.
        std::vector<pollfd> polls;
        for (auto& [pid, r] : running) polls.push_back({r.fd, POLLIN, 0});
        // Serves only as a wait: what it reports is not looked at, and every pipe is read next.
        // The limit of 20 ms lets the loop notice ended and overdue children even when no pipe has
        // data.
        poll(polls.data(), polls.size(), 20);
        for (auto& [pid, r] : running) {
            char buf[4096];
            ssize_t n;
            while ((n = read(r.fd, buf, sizeof buf)) > 0) r.text.append(buf, static_cast<size_t>(n));
        }
        int status = 0;
        pid_t done;
        // WNOHANG takes the children that have already ended and returns 0 while the others still
        // play, or -1 when there are none; either ends the loop.
        while ((done = waitpid(-1, &status, WNOHANG)) > 0) {
            auto it = running.find(done);
            if (it == running.end()) continue;
            Running& r = it->second;
            // The child may have written its line after the drain above and then ended. That text
            // is still in the pipe and would be lost if it were closed first.
            char buf[4096];
            ssize_t n;
            while ((n = read(r.fd, buf, sizeof buf)) > 0) r.text.append(buf, static_cast<size_t>(n));
            close(r.fd);
            bot::BotResult result = parseResult(r.job, r.text);
            // Tested before the signal, because a run ended by SIGKILL also counts as signalled
            // and would be reported as a crash.
            if (r.killed) result.error = "ended after " + std::to_string(static_cast<int>(s.timeout)) + " s";
            else if (WIFSIGNALED(status)) result.error = "the run crashed with signal " + std::to_string(WTERMSIG(status));
            results.push_back(result);
            double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - r.started).count();
            std::fprintf(stderr, "[%zu/%zu] %s%s, level %d seed %u: %s, %d/%d steps, score %d (%.1f s)%s%s\n",
                         results.size(), jobs.size(), bot::playerName(result.player), result.boosters ? " with boosters" : "", result.level, result.seed,
                         result.won ? "won" : result.stuck ? "stalled" : "lost", result.stepsUsed, result.stepsBudget,
                         result.score, secs, result.error.empty() ? "" : ": ", result.error.c_str());
            // Comes last, since `r` refers to the entry that goes away here. It also frees a place
            // for the next job.
            running.erase(it);
        }
        // A run that takes too long is ended and reported.
        auto now = std::chrono::steady_clock::now();
        for (auto& [pid, r] : running) {
            // The killed child stays in the map, and keeps its place, until a later pass reaps it;
            // the flag stops a second kill. Reaped children are already erased, so the pid still
            // belongs to this run.
            if (!r.killed && std::chrono::duration<double>(now - r.started).count() > s.timeout) {
                kill(pid, SIGKILL);
                r.killed = true;
            }
        }
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Results arrive in the order the runs ended, which changes from one time to the next; sorting
    // gives the report a steady order.
    std::sort(results.begin(), results.end(), [](const bot::BotResult& a, const bot::BotResult& b) {
        if (a.level != b.level) return a.level < b.level;
        if (a.player != b.player) return a.player < b.player;
        if (a.boosters != b.boosters) return a.boosters < b.boosters;
        return a.seed < b.seed;
    });
    std::map<int, std::string> notes;
    if (!s.adjust.empty()) notes = levelcheck::readTuningNotes(s.adjust);
    levelcheck::Report report = levelcheck::buildReport(results, curve, notes);
    report.command = command;
    report.note = s.note;
    report.wallSeconds = wall;
    report.jobs = s.jobs;
    if (!levelcheck::writeReport(s.out, report, error)) {
        std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
        return 1;
    }
    // Without --adjust, `adjustments` is empty and each level's line starts from the defaults.
    if (!s.propose.empty()) {
        std::string text = levelcheck::proposeAdjustments(report, adjustments, s.openBudget, s.rerolls, command);
        std::ofstream out(s.propose, std::ios::binary);
        out << text;
        if (!out) {
            std::fprintf(stderr, "levelcheck: cannot write '%s'\n", s.propose.c_str());
            return 1;
        }
        std::fprintf(stderr, "levelcheck: proposed adjustments in %s\n", s.propose.c_str());
    }
    int failing = 0;
    // Levels the strong bot did not play do not count as failing. With 5 seeds, 4 wins fail (40 <
    // 45), so all 5 are needed; with 10 seeds, 9 are enough.
    for (const auto& row : report.rows) failing += row.strong.runs > 0 && !row.solvable();
    std::fprintf(stderr,
                 "levelcheck: %zu runs in %.0f s; %d of %zu levels won by the strong bot in under 90 %% of its seeds; "
                 "report in %s\n",
                 results.size(), wall, failing, report.rows.size(), s.out.c_str());
    // The report and any proposal are already written at this point; 3 tells a calling script that
    // the runs went through but some level missed the nine in ten.
    return failing == 0 ? 0 : 3;
}
