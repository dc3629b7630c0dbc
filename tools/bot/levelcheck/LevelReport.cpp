/*
 * Turns a flat list of bot runs into one row per level and writes those rows out as CSV files,
 * star adjustments, a Markdown summary and a chart. buildReport groups the runs by level and
 * player and sorts the win lists; the functions that explain rule breaks and missed targets index
 * into those lists, so they need rows made that way. Notes read from the tuning file travel in the
 * rows and steer which explanation is picked. writeReport takes the finished report, writes one
 * output after another and stops at the first that fails, leaving the earlier ones on disk.
 */
#include "tools/bot/levelcheck/LevelReport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/bot/levelcheck/LevelRules.h"

namespace levelcheck {

namespace {

// The chart cuts its section bands with its own literal 40, so the two must change together.
constexpr int kLevelsPerSection = 40;

// Replaces an existing file, and binary mode keeps the line ends as written. The single test also
// catches a file that did not open, since output to such a stream fails. The directory must
// already exist.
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

// The format must hold exactly one floating-point conversion; longer results are cut at 63
// characters.
std::string fmt(const char* format, double a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

// A level below the starting level, or one the strong bot never won, keeps the rule by default.
// Doubling the median avoids a division: with a budget of 20, a median of 10 holds and 9.5 breaks
// it, as 19 < 20.
bool halfBudgetHolds(const LevelRow& r) {
    return r.level < kHalfBudgetFrom || r.strong.wins == 0 || 2 * r.strong.medianStepsUsed >= r.strong.stepsBudget;
}

// Both players must keep this rule, but a player without wins passes, as it has no shot count to
// judge.
bool fewShotsHolds(const LevelRow& r) {
    auto ok = [](const LevelSummary& s) { return s.wins == 0 || s.fewestShots >= kFewestShots; };
    return r.level < kFewShotsFrom || (ok(r.strong) && ok(r.model));
}

// Why a level breaks the half-budget or the five-shot rule, from its runs
// and what the tuning loop noted; empty when it keeps both.
std::string ruleBreakReason(const LevelRow& r) {
    std::string why;
    if (!halfBudgetHolds(r)) {
        // Nine tenths of the runs, rounded up: 20 runs need 18 wins and 25 need 23. The win list
        // is sorted upwards, so the entry at that rank is the step count within which nine in ten
        // runs were won. With too few wins the figure is 0 and the spread explanation below cannot
        // apply.
        const int needed = (r.strong.runs * 9 + 9) / 10;
        const int ninth = static_cast<int>(r.strongWinSteps.size()) >= needed && needed > 0
                              ? r.strongWinSteps[static_cast<size_t>(needed - 1)]
                              : 0;
        char buf[160];
        std::snprintf(buf, sizeof buf, "median win %.1f of %d steps: ", r.strong.medianStepsUsed, r.strong.stepsBudget);
        why += buf;
        // The measured spread is tried before the tuning note: with a median of 12, a ninth-in-ten
        // figure of 26 exceeds 24 and is named as the cause even if the budget was also raised.
        if (ninth > 2 * r.strong.medianStepsUsed)
            why += "its wins spread, nine in ten take " + std::to_string(ninth) + " steps, more than twice the median";
        else if (r.note.find("budget up") != std::string::npos)
            why += "the budget went up after the fit so that the strong bot wins nine in ten";
        else
            why += "on these seeds the median win is lower than on the seeds the budget was fitted on";
    }
    if (!fewShotsHolds(r)) {
        if (!why.empty()) why += "; ";
        why += "fewest shots " + std::to_string(r.model.fewestShots) + " (model) and " +
               std::to_string(r.strong.fewestShots) + " (strong)";
        why += r.goalType == 2 ? ": a special bursts top-row cells beside the shot's own drop"
                               : ": a few bursts free every bird on this small board";
    }
    // The note is added to a reason already found and never makes one by itself, since callers
    // take an empty string to mean that both rules hold.
    if (!why.empty() && !r.note.empty()) why += " (tuning loop: " + r.note + ")";
    return why;
}

}  // namespace

// A file that cannot be opened gives an empty map, so notes are optional. When a level appears on
// several lines, the last non-empty note wins.
std::map<int, std::string> readTuningNotes(const std::string& path) {
    std::map<int, std::string> notes;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        int level = 0;
        size_t hash = line.find('#');
        // A line such as "level=12 steps=30 # budget up" stores "budget up" under 12. Scanning
        // "level=5-9" would also succeed, with 5, which is why ranges need the extra test; a dash
        // after the first space belongs to the rest of the line and does no harm.
        if (hash == std::string::npos || std::sscanf(line.c_str(), "level=%d ", &level) != 1) continue;
        // level=A-B lines carry no single level's note.
        if (line.find('-') != std::string::npos && line.find('-') < line.find(' ')) continue;
        std::string note = line.substr(hash + 1);
        // If the note is nothing but spaces, the search gives npos and the erase empties the
        // string, so the line is dropped below.
        note.erase(0, note.find_first_not_of(' '));
        if (!note.empty()) notes[level] = note;
    }
    return notes;
}

Report buildReport(const std::vector<bot::BotResult>& results, const TargetCurve& curve,
                   const std::map<int, std::string>& notes) {
    Report report;
    report.results = results;
    // Slot 0 holds the strong bot, 1 the model and 2 the runs with boosters, whichever player made
    // them, because boosters are tested first. The map's order also puts the rows in rising level
    // order, which the chart depends on.
    std::map<int, std::array<std::vector<bot::BotResult>, 3>> byLevel;
    for (const bot::BotResult& r : results)
        byLevel[r.level][r.boosters ? 2 : r.player == bot::Player::Model ? 1 : 0].push_back(r);
    for (const auto& [level, split] : byLevel) {
        LevelRow row;
        row.level = level;
        row.section = (level - 1) / kLevelsPerSection + 1;
        // The curve is indexed from zero, so level 1 reads entry 0. A level beyond the curve keeps
        // the default target but still gets its own number on the next line.
        if (level >= 1 && level <= static_cast<int>(curve.size())) row.target = curve[static_cast<size_t>(level - 1)];
        row.target.level = level;
        if (auto n = notes.find(level); n != notes.end()) row.note = n->second;
        for (int who = 0; who < 3; ++who) {
            // The runs passed in share one level, so the first summary is the one wanted. A player
            // with no runs leaves its part of the row at the defaults.
            std::vector<bot::LevelSummary> s = bot::summarise(split[static_cast<size_t>(who)]);
            if (s.empty()) continue;
            // Boosted runs stop here with their summary: they must not reach the win lists, which
            // are used to judge play without boosters.
            if (who == 2) {
                row.boosted = s.front();
                continue;
            }
            (who == 0 ? row.strong : row.model) = s.front();
            row.goalType = s.front().goalType;
            std::vector<uint32_t> seeds;
            for (const bot::BotResult& r : split[static_cast<size_t>(who)]) seeds.push_back(r.seed);
            std::sort(seeds.begin(), seeds.end());
            // Splits the runs at the middle seed: seeds 1 to 10 give 6, so 1 to 5 form the lower
            // half and 6 to 10 the upper. With an odd count the upper half has one more, and
            // repeats of the middle seed all go there.
            const uint32_t upperFrom = seeds.empty() ? 0 : seeds[seeds.size() / 2];
            for (const bot::BotResult& r : split[static_cast<size_t>(who)]) {
                const size_t half = r.seed >= upperFrom ? 1 : 0;
                // Counted before the test for a win, so losses are included and the wins of each
                // half can be set against its runs.
                if (who == 0) ++row.strongRunsByHalf[half];
                if (who == 0 && r.won)
                    row.strongWinsByHalf[half].emplace_back(std::max(r.stepsNeeded, r.stepsUsed), r.stepsUsed);
                if (!r.won) continue;
                (who == 0 ? row.strongWinSteps : row.modelWinSteps).push_back(std::max(r.stepsNeeded, r.stepsUsed));
                (who == 0 ? row.strongWinShots : row.modelWinShots).push_back(r.turns);
                // Each pair leads with the larger of steps needed and steps used, so a win needing
                // 14 and using 12 is stored as (14, 12). Sorting then orders by the first number
                // and breaks ties by the second.
                if (who == 0) row.strongWins.emplace_back(std::max(r.stepsNeeded, r.stepsUsed), r.stepsUsed);
                if (who == 1) row.modelWinScores.push_back(r.score);
            }
        }
        // The explanations rely on this order: one reads the strong bot's steps by rank, the other
        // takes the last entry as its slowest win.
        for (auto* v : {&row.strongWinSteps, &row.modelWinSteps, &row.strongWinShots, &row.modelWinShots,
                        &row.modelWinScores})
            std::sort(v->begin(), v->end());
        std::sort(row.strongWins.begin(), row.strongWins.end());
        for (auto& half : row.strongWinsByHalf) std::sort(half.begin(), half.end());
        report.rows.push_back(row);
    }
    return report;
}

// Gives the first explanation that fits, so the order of the tests is part of the result. Empty
// means that the model did not play the level or that it lies within the permitted distance of its
// target.
std::string missReason(const LevelRow& r) {
    if (r.model.runs == 0 || std::abs(r.miss()) <= kMissPoints) return {};
    // What the tuning loop knew when it set the budget comes first.
    // More steps would help the model, but the strong bot's median win must
    // use half the budget with a step to spare: the budget sits at (or a
    // step from) that cap.
    bool atCap = r.level >= kHalfBudgetFrom && r.strong.wins > 0 &&
                 r.strong.stepsBudget + 2 >= static_cast<int>(2 * r.strong.medianStepsUsed);
    // A negative miss means the model wins less than the target. With a strong median of 14.5 the
    // doubled value is 29, so a budget of 27 or more counts as at the cap; a note saying "capped"
    // is enough without the figures.
    if (r.miss() < 0 && (atCap || r.note.find("capped") != std::string::npos))
        return "budget capped a step under twice the strong bot's median win, so that the strong bot uses half its budget";
    if (r.note.find("back to the layout before") != std::string::npos)
        return "kept an earlier layout: the last one drawn was not solvable";
    // The budget counts as held when the strong bot's slowest win comes within two steps of it: at
    // a budget of 30, a win at 28 qualifies. This is tried before the introduction kind, which
    // therefore explains just the levels where the budget had room.
    if (r.miss() > 0) {
        // Too easy for the model: the budget cannot come down without the
        // strong bot losing more than one seed in ten.
        if (!r.strongWinSteps.empty() && r.strong.stepsBudget > 0 &&
            r.strongWinSteps.back() >= r.strong.stepsBudget - 2)
            return "budget held where the strong bot still wins 9 seeds in 10";
        if (r.target.kind == CurveKind::Intro) return "introduction level: its new kind makes the board easy";
        return "the model's wins bunch at one step count: one step less drops it below the target, or its "
               "budget was fitted on more seeds than these";
    }
    if (r.model.wins == 0) return "the player model wins no seed: the layout is beyond it";
    return "the model's wins bunch at one step count: one step more lifts it above the target, or its "
           "budget was fitted on more seeds than these";
}

bool writeReport(const std::string& dir, const Report& report, std::string& error) {
    const std::vector<LevelRow>& rows = report.rows;
    std::ostringstream csv;
    csv << "level,section,goal,runs,wins,win_rate,steps_budget,median_steps_used,mean_steps_left,"
           "min_win_score,median_win_score,best_win_score,star1,star2,star3,proposed1,proposed2,proposed3,stuck,"
           "errors,mispredicted,model_win_rate,model_median_steps_used,target_win_rate,target_kind,"
           "strong_fewest_shots,model_fewest_shots,model_mean_stars,boosters_win_rate,boosters_median_steps_used\n";
    for (const LevelRow& r : rows) {
        const LevelSummary& s = r.strong;
        const LevelSummary& m = r.model;
        // The thresholds belong to the level, so either player's summary can supply them; the
        // model's serve when the strong bot was not run.
        std::array<int, 3> stars = s.runs ? s.currentStars : m.currentStars;
        char line[640];
        // The values must follow the header's column order. The plain budget column takes the
        // larger of the two players', the proposed stars are the model's, and stuck, errors and
        // mispredicted add both players. Booster fields stay empty when not run, so that this
        // cannot be read as a rate of 0. The strings from fmt live until the call ends, which
        // keeps their pointers valid. The newline is the last thing formatted, so a wider row
        // needs a larger buffer.
        std::snprintf(line, sizeof line,
                      "%d,%d,%s,%d,%d,%.3f,%d,%.1f,%.1f,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%.3f,%.1f,%.3f,%s,%d,%d,%.2f,%s,%s\n",
                      r.level, r.section, goalName(r.goalType), s.runs, s.wins, s.winRate(),
                      std::max(s.stepsBudget, m.stepsBudget), s.medianStepsUsed, s.meanStepsLeft, s.minWinScore,
                      s.medianWinScore, s.bestWinScore, stars[0], stars[1], stars[2], m.proposedStars[0],
                      m.proposedStars[1], m.proposedStars[2], s.stuck + m.stuck, s.errors + m.errors,
                      s.mispredicted + m.mispredicted, m.winRate(), m.medianStepsUsed, r.target.rate / 100.0,
                      curveKindName(r.target.kind), s.fewestShots, m.fewestShots, m.meanStars,
                      r.boosted.runs ? fmt("%.3f", r.boosted.winRate()).c_str() : "",
                      r.boosted.runs ? fmt("%.1f", r.boosted.medianStepsUsed).c_str() : "");
        csv << line;
    }
    if (!writeFile(dir + "/levels.csv", csv.str(), error)) return false;

    std::ostringstream runs;
    runs << "level,seed,won,stuck,goal,target,collected,steps_budget,steps_used,steps_left,score_at_win,score,"
            "stars,turns,swaps,free_bombs,mispredicted,virtual_seconds,error,bot,missed,boosters_used\n";
    for (const bot::BotResult& r : report.results) {
        char line[512];
        std::snprintf(line, sizeof line, "%d,%u,%d,%d,%s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%.2f,", r.level, r.seed,
                      r.won ? 1 : 0, r.stuck ? 1 : 0, goalName(r.goalType), r.target, r.collected, r.stepsBudget,
                      r.stepsUsed, r.stepsLeft, r.scoreAtWin, r.score, r.stars, r.turns, r.swaps, r.freeBombs,
                      r.mispredicted, r.virtualSeconds);
        // The error text has no fixed length, so it is added outside the buffer. Fields are not
        // quoted, hence a comma in it would shift the later columns and becomes a semicolon.
        std::string err = r.error;
        std::replace(err.begin(), err.end(), ',', ';');
        runs << line << err << "," << bot::playerName(r.player) << (r.boosters ? "+boosters" : "") << "," << r.missed
             << "," << r.boostersUsed << "\n";
    }
    if (!writeFile(dir + "/runs.csv", runs.str(), error)) return false;

    std::ostringstream adjust;
    adjust << "# Star thresholds from the player model's wins (levelcheck): one star at its\n"
              "# lowest win, three at the top quarter of its wins, two halfway. Paste into\n"
              "# tools/levelgen/adjustments.txt and run levelgen. Levels the model never won\n"
              "# keep their thresholds and are listed as comments.\n";
    for (const LevelRow& r : rows) {
        if (r.model.wins == 0) {
            adjust << "# level=" << r.level << " not won by the player model (" << r.model.runs << " runs)\n";
            continue;
        }
        adjust << "level=" << r.level << " stars=" << r.model.proposedStars[0] << "," << r.model.proposedStars[1]
               << "," << r.model.proposedStars[2] << "\n";
    }
    if (!writeFile(dir + "/stars-adjustments.txt", adjust.str(), error)) return false;

    // The readable summary.
    std::ostringstream md;
    // Boosted runs stay out of these totals, so the run count in the summary can be lower than the
    // number of rows in runs.csv.
    int runsAll = 0, strongRuns = 0, strongWins = 0, modelRuns = 0, modelWins = 0, mispredicted = 0, stuck = 0,
        errors = 0;
    for (const LevelRow& r : rows) {
        strongRuns += r.strong.runs;
        strongWins += r.strong.wins;
        modelRuns += r.model.runs;
        modelWins += r.model.wins;
        mispredicted += r.strong.mispredicted + r.model.mispredicted;
        stuck += r.strong.stuck + r.model.stuck;
        errors += r.strong.errors + r.model.errors;
    }
    runsAll = strongRuns + modelRuns;
    std::time_t now = std::time(nullptr);
    char date[64];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
    md << "# Level difficulty: the player model against the target curve\n\n";
    md << "Run " << date << ": `" << report.command << "`\n\n";
    char head[768];
    // A player without runs shows 0.0 % instead of dividing by zero.
    std::snprintf(head, sizeof head,
                  "%zu levels, %d runs in %.0f s on %d jobs. Strong bot: %d of %d runs won (%.1f %%). Player "
                  "model: %d of %d first attempts won (%.1f %%). Landings the board chose otherwise than the bot "
                  "predicted: %d. Runs that stalled: %d; runs with an error: %d.\n\n",
                  rows.size(), runsAll, report.wallSeconds, report.jobs, strongWins, strongRuns,
                  strongRuns ? 100.0 * strongWins / strongRuns : 0.0, modelWins, modelRuns,
                  modelRuns ? 100.0 * modelWins / modelRuns : 0.0, mispredicted, stuck, errors);
    md << head;
    if (!report.note.empty()) md << report.note << "\n\n";
    md << "Files: `levels.csv` (one row per level), `runs.csv` (one row per run, column `bot`), `chart.png` (the "
          "player model's win rate against the target, and the steps used), `stars-adjustments.txt` (star "
          "thresholds from the player model).\n\n";

    md << "## By section\n\nMeans over the levels of each section. *Budget used*: the strong bot's median win "
          "as a share of the budget.\n\n"
          "| section | levels | target | player model | strong bot | strong bot with boosters | budget used | "
          "model median steps | strong median steps | misses > 10 points | strong < 90 % |\n"
          "|---|---|---|---|---|---|---|---|---|---|---|\n";
    // The map lists sections in rising order. It keeps pointers into the report's rows, which stay
    // valid because the rows are not changed here.
    std::map<int, std::vector<const LevelRow*>> sections;
    for (const LevelRow& r : rows) sections[r.section].push_back(&r);
    for (const auto& [section, list] : sections) {
        double target = 0, model = 0, strong = 0, share = 0, mSteps = 0, sSteps = 0, boosted = 0;
        int misses = 0, unsolved = 0, boostedLevels = 0;
        // Each level weighs the same however many runs it had: rates of 100 and 50 average to 75.
        // Comparisons add 0 or 1 to the counters.
        for (const LevelRow* r : list) {
            target += r->target.rate;
            model += 100.0 * r->model.winRate();
            strong += 100.0 * r->strong.winRate();
            share += r->strong.stepsBudget ? r->strong.medianStepsUsed / r->strong.stepsBudget : 0;
            mSteps += r->model.medianStepsUsed;
            sSteps += r->strong.medianStepsUsed;
            misses += std::abs(r->miss()) > kMissPoints;
            // Boosters have their own divisor because they may be run on just some levels: two
            // levels at 90 and 100 in a section of 40 give 95, not 4.75.
            if (r->boosted.runs) {
                boosted += 100.0 * r->boosted.winRate();
                ++boostedLevels;
            }
            unsolved += !r->solvable();
        }
        double n = static_cast<double>(list.size());
        char row[384];
        std::string withBoosters = boostedLevels ? fmt("%.1f %%", boosted / boostedLevels) : "not run";
        std::snprintf(row, sizeof row, "| %d | %zu | %.1f %% | %.1f %% | %.1f %% | %s | %.0f %% | %.1f | %.1f | %d | %d |\n",
                      section, list.size(), target / n, model / n, strong / n, withBoosters.c_str(), 100 * share / n,
                      mSteps / n, sSteps / n, misses, unsolved);
        md << row;
    }

    md << "\n## The rules\n\n";
    std::vector<int> half, few, unsolved;
    for (const LevelRow& r : rows) {
        if (!halfBudgetHolds(r)) half.push_back(r.level);
        if (!fewShotsHolds(r)) few.push_back(r.level);
        if (!r.solvable()) unsolved.push_back(r.level);
    }
    // Appends straight to the summary, so the order of the calls below is the order of the
    // bullets.
    auto list = [&](const char* what, const std::vector<int>& levels) {
        md << "- " << what << ": ";
        if (levels.empty()) md << "none";
        for (size_t i = 0; i < levels.size(); ++i) md << (i ? ", " : "") << levels[i];
        md << ".\n";
    };
    // These texts spell out 10, 4 and 5 as literals, while the tests behind the lists use named
    // constants; a changed constant needs its sentence changed too.
    list("Levels the strong bot wins in fewer than 9 of 10 seeds", unsolved);
    list("Levels from 10 on whose strong median win uses less than half the budget", half);
    list("Levels from 4 on won in under 5 shots by either bot", few);
    bool headed = false;
    for (const LevelRow& r : rows) {
        std::string why = ruleBreakReason(r);
        if (why.empty()) continue;
        // The table head waits for the first row, so a report without broken rules shows no empty
        // table.
        if (!headed) md << "\n| level | why it breaks a rule |\n|---|---|\n";
        headed = true;
        md << "| " << r.level << " | " << why << " |\n";
    }

    md << "\n## Levels more than 10 points off their target\n\n";
    int listed = 0;
    // An empty reason doubles as the filter: levels near their target or without model runs are
    // skipped. The target is already in percent, whereas the win rates are shares and need the
    // factor of 100.
    for (const LevelRow& r : rows) {
        std::string why = missReason(r);
        if (why.empty()) continue;
        if (listed++ == 0)
            md << "| level | kind | target | player model | strong bot | steps | why |\n|---|---|---|---|---|---|---|\n";
        md << "| " << r.level << " | " << curveKindName(r.target.kind) << " | " << fmt("%.0f %%", r.target.rate)
           << " | " << fmt("%.0f %%", 100 * r.model.winRate()) << " | " << fmt("%.0f %%", 100 * r.strong.winRate())
           << " | " << r.strong.stepsBudget << " | " << why << " |\n";
    }
    if (listed == 0) md << "None.\n";

    md << "\n## Per level\n\n*Steps used*: median over the wins. *Stars*: the level's thresholds, and the mean "
          "stars of the player model's wins.\n\n"
          "| level | goal | kind | target | model | strong | strong + boosters | steps | model used | strong used | "
          "fewest shots (model / strong) | stars | model stars |\n|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const LevelRow& r : rows) {
        // Same choice of thresholds as for levels.csv, so the two outputs agree.
        const std::array<int, 3>& st = r.strong.runs ? r.strong.currentStars : r.model.currentStars;
        char row[512];
        std::snprintf(row, sizeof row,
                      "| %d | %s | %s | %.0f %% | %.0f %% | %.0f %% | %s | %d | %.1f | %.1f | %d / %d | %d, %d, %d | %.1f |\n",
                      r.level, goalName(r.goalType), curveKindName(r.target.kind), r.target.rate,
                      100 * r.model.winRate(), 100 * r.strong.winRate(),
                      r.boosted.runs ? fmt("%.0f %%", 100 * r.boosted.winRate()).c_str() : "-",
                      std::max(r.strong.stepsBudget, r.model.stepsBudget), r.model.medianStepsUsed,
                      r.strong.medianStepsUsed, r.model.fewestShots, r.strong.fewestShots, st[0], st[1], st[2],
                      r.model.meanStars);
        md << row;
    }
    // The chart comes last and its result is the result of the whole call, so a failed chart
    // reports failure although the text files are already written.
    if (!writeFile(dir + "/summary.md", md.str(), error)) return false;
    return drawChart(dir + "/chart.png", report, error);
}

}  // namespace levelcheck
