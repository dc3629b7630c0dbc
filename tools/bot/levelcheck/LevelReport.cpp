#include "tools/bot/levelcheck/LevelReport.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

namespace levelcheck {

namespace {

bool writeFile(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

const char* goalName(int goalType) { return goalType == 1 ? "birds" : goalType == 2 ? "water" : "other"; }

}  // namespace

bool writeReport(const std::string& dir, const std::vector<bot::BotResult>& results,
                 const std::vector<LevelSummary>& levels, const std::string& command, const std::string& note, double wallSeconds,
                 int jobs, std::string& error) {
    std::ostringstream csv;
    csv << "level,section,goal,runs,wins,win_rate,steps_budget,median_steps_used,mean_steps_left,"
           "min_win_score,median_win_score,best_win_score,star1,star2,star3,proposed1,proposed2,proposed3,stuck,"
           "errors,mispredicted\n";
    for (const LevelSummary& s : levels) {
        char line[512];
        std::snprintf(line, sizeof line, "%d,%d,%s,%d,%d,%.3f,%d,%.1f,%.1f,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n",
                      s.level, s.section, goalName(s.goalType), s.runs, s.wins, s.winRate(), s.stepsBudget,
                      s.medianStepsUsed, s.meanStepsLeft, s.minWinScore, s.medianWinScore, s.bestWinScore,
                      s.currentStars[0], s.currentStars[1], s.currentStars[2], s.proposedStars[0],
                      s.proposedStars[1], s.proposedStars[2], s.stuck, s.errors, s.mispredicted);
        csv << line;
    }
    if (!writeFile(dir + "/levels.csv", csv.str(), error)) return false;

    std::ostringstream runs;
    runs << "level,seed,won,stuck,goal,target,collected,steps_budget,steps_used,steps_left,score_at_win,score,"
            "stars,turns,swaps,free_bombs,mispredicted,virtual_seconds,error\n";
    for (const bot::BotResult& r : results) {
        char line[512];
        std::snprintf(line, sizeof line, "%d,%u,%d,%d,%s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%.2f,", r.level, r.seed,
                      r.won ? 1 : 0, r.stuck ? 1 : 0, goalName(r.goalType), r.target, r.collected, r.stepsBudget,
                      r.stepsUsed, r.stepsLeft, r.scoreAtWin, r.score, r.stars, r.turns, r.swaps, r.freeBombs,
                      r.mispredicted, r.virtualSeconds);
        std::string err = r.error;
        std::replace(err.begin(), err.end(), ',', ';');
        runs << line << err << "\n";
    }
    if (!writeFile(dir + "/runs.csv", runs.str(), error)) return false;

    // Lines for tools/levelgen/adjustments.txt.
    std::ostringstream adjust;
    adjust << "# Star thresholds proposed by the level bot (levelcheck); paste into\n"
              "# tools/levelgen/adjustments.txt and run levelgen. Levels the bot never\n"
              "# won keep their thresholds and are listed as comments.\n";
    for (const LevelSummary& s : levels) {
        if (s.wins == 0) {
            adjust << "# level=" << s.level << " not won by the bot (" << s.runs << " runs)\n";
            continue;
        }
        adjust << "level=" << s.level << " stars=" << s.proposedStars[0] << "," << s.proposedStars[1] << ","
               << s.proposedStars[2] << "\n";
    }
    if (!writeFile(dir + "/stars-adjustments.txt", adjust.str(), error)) return false;

    // The readable summary.
    std::ostringstream md;
    int totalRuns = 0, totalWins = 0, passing = 0, mispredicted = 0, stuck = 0, errors = 0;
    for (const LevelSummary& s : levels) {
        totalRuns += s.runs;
        totalWins += s.wins;
        passing += s.passes() ? 1 : 0;
        mispredicted += s.mispredicted;
        stuck += s.stuck;
        errors += s.errors;
    }
    std::time_t now = std::time(nullptr);
    char date[64];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    md << "# Level verification by the bot\n\n";
    md << "Run " << date << ": `" << command << "`\n\n";
    char head[512];
    std::snprintf(head, sizeof head,
                  "%zu levels, %d runs, %d wins (%.1f %%) in %.0f s on %d jobs. %zu of %zu levels reach a win "
                  "rate of at least 50 %%. Landings the board chose otherwise than the bot predicted: %d. "
                  "Runs that stalled: %d; runs with an error: %d.\n\n",
                  levels.size(), totalRuns, totalWins, totalRuns ? 100.0 * totalWins / totalRuns : 0.0, wallSeconds,
                  jobs, static_cast<size_t>(passing), levels.size(), mispredicted, stuck, errors);
    md << head;
    if (!note.empty()) md << note << "\n\n";
    md << "Files: `levels.csv` (one row per level), `runs.csv` (one row per run), `chart.png` (win rate and "
          "steps used per level), `stars-adjustments.txt` (proposed thresholds for the level generator).\n\n";
    md << "## By section\n\n| section | levels | bird levels | water levels | runs | win rate | levels below 50 % |\n"
          "|---|---|---|---|---|---|---|\n";
    std::map<int, std::array<int, 6>> sections;  // levels, birds, water, runs, wins, failing
    for (const LevelSummary& s : levels) {
        auto& t = sections[s.section];
        t[0] += 1;
        t[1] += s.goalType == 1;
        t[2] += s.goalType == 2;
        t[3] += s.runs;
        t[4] += s.wins;
        t[5] += !s.passes();
    }
    for (const auto& [section, t] : sections) {
        char row[256];
        std::snprintf(row, sizeof row, "| %d | %d | %d | %d | %d | %.1f %% | %d |\n", section, t[0], t[1], t[2], t[3],
                      t[3] ? 100.0 * t[4] / t[3] : 0.0, t[5]);
        md << row;
    }
    md << "\n## By goal\n\n| goal | levels | win rate | levels below 50 % |\n|---|---|---|---|\n";
    for (int goal : {1, 2}) {
        int n = 0, r = 0, w = 0, f = 0;
        for (const LevelSummary& s : levels) {
            if (s.goalType != goal) continue;
            ++n;
            r += s.runs;
            w += s.wins;
            f += !s.passes();
        }
        if (n == 0) continue;
        char row[256];
        std::snprintf(row, sizeof row, "| %s | %d | %.1f %% | %d |\n", goalName(goal), n, r ? 100.0 * w / r : 0.0, f);
        md << row;
    }
    md << "\n## Levels below a 50 % win rate\n\n";
    int listed = 0;
    for (const LevelSummary& s : levels) {
        if (s.passes()) continue;
        if (listed == 0) md << "| level | goal | wins / runs | steps |\n|---|---|---|---|\n";
        ++listed;
        md << "| " << s.level << " | " << goalName(s.goalType) << " | " << s.wins << " / " << s.runs << " | "
           << s.stepsBudget << " |\n";
    }
    if (listed == 0) md << "None.\n";
    md << "\n## Won levels: steps and stars\n\n"
          "| level | goal | win rate | steps | median used | stars now | proposed |\n|---|---|---|---|---|---|---|\n";
    for (const LevelSummary& s : levels) {
        if (s.wins == 0) continue;
        char row[256];
        std::snprintf(row, sizeof row, "| %d | %s | %.0f %% | %d | %.1f | %d, %d, %d | %d, %d, %d |\n", s.level,
                      goalName(s.goalType), 100.0 * s.winRate(), s.stepsBudget, s.medianStepsUsed,
                      s.currentStars[0], s.currentStars[1], s.currentStars[2], s.proposedStars[0], s.proposedStars[1],
                      s.proposedStars[2]);
        md << row;
    }
    if (!writeFile(dir + "/summary.md", md.str(), error)) return false;
    return drawChart(dir + "/chart.png", levels, error);
}

}  // namespace levelcheck
