#!/usr/bin/env python3
"""Writes the playthrough report (README.md, sections.csv, levels.csv and
chart.svg) from the JSON lines of run.sh's scratch folder."""
import argparse
import csv
import glob
import json
import os
import statistics

SECTION = 40
CASUAL_MINUTES_A_DAY = 30


def load(scratch):
    runs = {}
    for path in sorted(glob.glob(os.path.join(scratch, "*-*.json"))):
        name = os.path.basename(path)[:-5]
        player, seed = name.rsplit("-", 1)
        text = open(path).read().strip()
        log = open(path[:-5] + ".log", errors="replace").read() if os.path.exists(path[:-5] + ".log") else ""
        wall = None
        if os.path.exists(path[:-5] + ".wall"):
            t0, t1 = open(path[:-5] + ".wall").read().split()
            wall = float(t1) - float(t0)
        entry = {"seed": int(seed), "wall": wall}
        if text:
            entry["line"] = json.loads(text.splitlines()[0])
        else:
            refusal = [l for l in log.splitlines() if l.startswith("bubble:")]
            entry["refused"] = refusal[0] if refusal else "no output"
        runs.setdefault(player, []).append(entry)
    for player in runs:
        runs[player].sort(key=lambda e: e["seed"])
    return runs


def mean(values):
    values = list(values)
    return statistics.mean(values) if values else 0.0


def per_level(line):
    fields = line["perLevelFields"]
    return [dict(zip(fields, row)) for row in line["perLevel"]]


def section_rows(lines):
    rows = []
    for s in range(7):
        lo, hi = s * SECTION + 1, (s + 1) * SECTION
        attempts, stars, play, days, casual, won = [], [], [], [], [], []
        for line in lines:
            levels = [l for l in per_level(line) if lo <= l["level"] <= hi]
            if not levels:
                continue
            won.append(len(levels))
            attempts.append(sum(l["attempts"] for l in levels))
            stars.append(mean(l["stars"] for l in levels))
            last = max(levels, key=lambda l: l["level"])
            first_play = 0.0
            earlier = [l for l in per_level(line) if l["level"] < lo]
            if earlier:
                first_play = max(earlier, key=lambda l: l["level"])["playSeconds"]
            play.append((last["playSeconds"] - first_play) / 60)
            days.append(last["calendarSeconds"] / 86400)
            casual.append(casual_days(last))
        if not won:
            continue
        rows.append({
            "section": s + 1, "levels": f"{lo}-{hi}", "runs": len(won), "levels won (mean)": round(mean(won), 1),
            "attempts (mean)": round(mean(attempts), 1),
            "attempts per level": round(mean(attempts) / max(1e-9, mean(won)), 2),
            "stars per level": round(mean(stars), 2), "play minutes": round(mean(play), 1),
            "calendar days at its end": round(mean(days), 3),
            f"days at {CASUAL_MINUTES_A_DAY} min a day": round(mean(casual), 1),
        })
    return rows


def casual_days(level):
    # A player who plays half an hour a day and waits for lives between
    # sessions: the play time in half hours, or the calendar time when the
    # waits for lives were longer.
    return max(level["playSeconds"] / (CASUAL_MINUTES_A_DAY * 60), level["calendarSeconds"] / 86400)


TOTAL_FIELDS = ["levelsWon", "attempts", "defeats", "livesSpent", "refillWaits", "refillWaitSeconds", "coinsEarned",
                "coinsSpent", "boostersEarned", "boostersUsed", "movesBought", "videosAsked", "guidesSeen",
                "dailyRewards", "spins", "titleVisits", "playSeconds", "calendarSeconds", "calendarDays"]


def chart(runs, path):
    width, height, left, bottom, top, right = 900, 520, 70, 50, 30, 20
    series = []
    colours = {"strong": "#1f77b4", "model": "#d62728"}
    ymax = 0.0
    for player, entries in runs.items():
        lines = [e["line"] for e in entries if "line" in e]
        if not lines:
            continue
        by_level = {}
        for line in lines:
            for l in per_level(line):
                by_level.setdefault(l["level"], []).append(l)
        points = sorted((lvl, mean(x["calendarSeconds"] for x in ls) / 86400, mean(casual_days(x) for x in ls))
                        for lvl, ls in by_level.items())
        series.append((player, points))
        ymax = max([ymax] + [max(p[1], p[2]) for p in points])
    ymax = max(ymax, 1e-3) * 1.05
    sx = lambda lvl: left + (lvl - 1) / 279 * (width - left - right)
    sy = lambda d: height - bottom - d / ymax * (height - top - bottom)
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" font-family="sans-serif" font-size="12">',
           f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<text x="{width / 2}" y="18" text-anchor="middle" font-size="14">Calendar days against level</text>']
    for s in range(8):
        x = sx(s * SECTION + 1)
        out.append(f'<line x1="{x:.1f}" y1="{top}" x2="{x:.1f}" y2="{height - bottom}" stroke="#ddd"/>')
        out.append(f'<text x="{x:.1f}" y="{height - bottom + 16}" text-anchor="middle">{min(280, s * SECTION + 1)}</text>')
    for k in range(6):
        d = ymax * k / 5
        out.append(f'<line x1="{left}" y1="{sy(d):.1f}" x2="{width - right}" y2="{sy(d):.1f}" stroke="#eee"/>')
        out.append(f'<text x="{left - 6}" y="{sy(d) + 4:.1f}" text-anchor="end">{d:.1f}</text>')
    out.append(f'<text x="{width / 2}" y="{height - 12}" text-anchor="middle">level (section borders every 40)</text>')
    out.append(f'<text x="16" y="{height / 2}" transform="rotate(-90 16 {height / 2})" text-anchor="middle">days</text>')
    legend = 0
    for player, points in series:
        colour = colours.get(player, "#555")
        for index, dash, label in ((1, "", "continuous play"), (2, "6 4", f"{CASUAL_MINUTES_A_DAY} min of play a day")):
            d = " ".join(f"{'M' if i == 0 else 'L'}{sx(p[0]):.1f},{sy(p[index]):.1f}" for i, p in enumerate(points))
            out.append(f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="2" stroke-dasharray="{dash}"/>')
            y = top + 14 + legend * 16
            out.append(f'<line x1="{left + 10}" y1="{y - 4}" x2="{left + 40}" y2="{y - 4}" stroke="{colour}" stroke-width="2" stroke-dasharray="{dash}"/>')
            out.append(f'<text x="{left + 46}" y="{y}">{player}: {label}</text>')
            legend += 1
    out.append("</svg>")
    open(path, "w").write("\n".join(out) + "\n")


def main():
    ap = argparse.ArgumentParser()
    for name in ("scratch", "out", "levels", "seeds", "jobs", "clock", "bubble"):
        ap.add_argument("--" + name, required=True)
    a = ap.parse_args()
    runs = load(a.scratch)
    total_wall = open(os.path.join(a.scratch, "total-seconds")).read().strip() \
        if os.path.exists(os.path.join(a.scratch, "total-seconds")) else "?"

    md = ["# A whole playthrough", "",
          f"Command: `docs/playthrough/run.sh --levels {a.levels} --seeds {a.seeds} --jobs {a.jobs} --clock {a.clock}` "
          f"(each seed is one `{os.path.basename(a.bubble)} --headless --playthrough --levels {a.levels} --seed N "
          f"--player KIND --clock {a.clock} --store FILE` from a fresh store). Wall time of the whole run: {total_wall} s.",
          "", "Files: `sections.csv` (the table per section), `levels.csv` (every level won, every run), "
          "`chart.svg` (calendar days against level), `run.sh` and `report.py` (which make them).", ""]
    level_rows = []
    for player, entries in runs.items():
        md += [f"## Player `{player}`", ""]
        refused = [e for e in entries if "refused" in e]
        lines = [e["line"] for e in entries if "line" in e]
        if refused and not lines:
            md += [f"Not played: `{refused[0]['refused']}`", ""]
            continue
        reached = sum(1 for l in lines if l["reached"])
        walls = [e["wall"] for e in entries if e.get("wall")]
        md += [f"{len(lines)} runs (seeds {', '.join(str(e['seed']) for e in entries)}); {reached} reached level "
               f"{a.levels.split('-')[1]}. Wall time per run: {min(walls):.0f} to {max(walls):.0f} s."
               if walls else f"{len(lines)} runs; {reached} reached the last level.", ""]
        stuck = [l for l in lines if not l["reached"]]
        if stuck:
            md += ["Stuck runs:", ""]
            md += [f"- seed {l['seed']}: at {l.get('where', '?')}: {l.get('why', '?')}" for l in stuck]
            md += [""]
        md += ["### Totals (mean over the runs, min to max)", "", "| total | mean | min | max |", "|---|---|---|---|"]
        for field in TOTAL_FIELDS:
            values = [l[field] for l in lines]
            md.append(f"| {field} | {mean(values):.1f} | {min(values)} | {max(values)} |")
        md += ["", "### By section", ""]
        rows = section_rows(lines)
        if rows:
            keys = list(rows[0].keys())
            md += ["| " + " | ".join(keys) + " |", "|" + "---|" * len(keys)]
            md += ["| " + " | ".join(str(r[k]) for k in keys) + " |" for r in rows]
        md += [""]
        for line in lines:
            for l in per_level(line):
                level_rows.append({"player": player, "seed": line["seed"], **l})
        with open(os.path.join(a.out, "sections.csv"), "a" if player != list(runs)[0] else "w", newline="") as f:
            if rows:
                w = csv.DictWriter(f, fieldnames=["player"] + list(rows[0].keys()))
                if player == list(runs)[0]:
                    w.writeheader()
                for r in rows:
                    w.writerow({"player": player, **r})
    with open(os.path.join(a.out, "levels.csv"), "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=["player", "seed", "level", "attempts", "stars", "playSeconds", "calendarSeconds"])
        w.writeheader()
        w.writerows(level_rows)
    chart(runs, os.path.join(a.out, "chart.svg"))
    md += ["## Calendar days against level", "", "![calendar days against level](chart.svg)", "",
           f"Solid: the device clock of the run, which plays without a break and leaves the app only to wait for "
           f"lives. Dashed: the same run for a player who plays {CASUAL_MINUTES_A_DAY} minutes a day (the play time "
           f"in {CASUAL_MINUTES_A_DAY}-minute days, or the calendar time when the waits for lives were longer).", ""]
    notes = os.path.join(a.out, "notes.md")
    if os.path.exists(notes):
        md += [open(notes).read().strip(), ""]
    open(os.path.join(a.out, "README.md"), "w").write("\n".join(md))


if __name__ == "__main__":
    main()
