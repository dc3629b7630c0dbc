#!/usr/bin/env bash
# The level designer's tuning loop: regenerates the levels, plays them with
# the strong bot and the player model, and writes a proposed adjustments file.
#
#   tools/levelgen/tune.sh [--rounds N] [--jobs J] [--seeds S] [--levels 1-280]
#                          [--first-levels LIST] [--adjust FILE] [--work DIR] [--apply]
#
# Each round generates the levels with open budgets (three times their own),
# plays them (20 seeds by default, so that a level's rate is known to about
# eleven points), and reads each level's budget off the steps the wins took:
# the budget at which the player model meets tools/levelgen/curve.txt and the
# strong bot still wins nine seeds in ten with two steps to spare, and whose
# strong median win uses half of it with a step to spare (both also on each
# half of the seeds played). Layouts that break the rules get
# another draw (reroll) and are measured again in the next round. The last
# step plays the levels with those budgets and takes the star thresholds from
# the player model's wins. A layout drawn in the last round that the strong
# bot cannot solve goes back to the one before it. --first-levels limits the
# first round to some levels (to go on from an earlier run's adjustments).
# The result is WORK/proposed-adjustments.txt;
# --apply copies it over tools/levelgen/adjustments.txt and writes the level
# files into content/xml. Everything else stays inside WORK.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-build}
[[ $build = /* ]] || build=$root/$build
rounds=4
jobs=6
seeds=20
levels=1-280
adjust=$root/tools/levelgen/adjustments.txt
work=$build/tune
apply=0
first=

while [[ $# -gt 0 ]]; do
    case $1 in
        --rounds) rounds=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --seeds) seeds=$2; shift 2 ;;
        --levels) levels=$2; shift 2 ;;
        --first-levels) first=$2; shift 2 ;;
        --adjust) adjust=$2; shift 2 ;;
        --work) work=$2; shift 2 ;;
        --apply) apply=1; shift ;;
        -h|--help) sed -n '2,22p' "$0"; exit 0 ;;
        *) echo "tune.sh: unknown option '$1'" >&2; exit 2 ;;
    esac
done

levelgen=$build/tools/levelgen/levelgen
levelcheck=$build/levelcheck
for tool in "$levelgen" "$levelcheck"; do
    [[ -x $tool ]] || { echo "tune.sh: $tool is not built; run ./setup.sh build first" >&2; exit 1; }
done
mkdir -p "$work"
cp "$adjust" "$work/round0.txt"
current=$work/round0.txt

played=${first:-$levels}
previous=$current
for ((round = 1; round <= rounds; ++round)); do
    echo "tune.sh: round $round of $rounds: open budgets, levels $played" >&2
    rm -rf "$work/open"
    "$levelgen" --adjust "$current" --steps-scale 300 --out "$work/open/xml" >/dev/null
    # Layouts that break the rules get another draw, except in the last
    # round, whose budgets are the ones proposed.
    reroll=()
    ((round < rounds)) && reroll=(--rerolls)
    "$levelcheck" --content "$work/open" --levels "$played" --seeds "$seeds" --jobs "$jobs" \
        --out "$work/open-report-$round" --open-budget "${reroll[@]}" --adjust "$current" \
        --propose "$work/round$round.txt" 2>"$work/open-$round.log" || true
    tail -n 2 "$work/open-$round.log" >&2
    previous=$current
    current=$work/round$round.txt
    # The next round measures only the levels that got another layout.
    played=$(grep '^level=.*another layout' "$current" | sed 's/^level=\([0-9]*\).*/\1/' | paste -sd, - || true)
    [[ -n $played ]] || break
done

# A layout the strong bot cannot solve, drawn when no round is left to draw
# another, goes back to the line of the round before (its layout measured).
if [[ $previous != "$current" ]]; then
    awk -v prev="$previous" '
        BEGIN { while ((getline line < prev) > 0) if (line ~ /^level=/) { split(line, w, /[ =]/); old[w[2]] = line } }
        /^level=/ && /wins fewer than 9 seeds/ {
            split($0, w, /[ =]/)
            if (w[2] in old) {
                line = old[w[2]]
                sub(/  #.*/, "", line)
                if (match(line, /reroll=[0-9]+/)) {
                    n = substr(line, RSTART + 7, RLENGTH - 7) - 1
                    line = substr(line, 1, RSTART - 1) (n > 0 ? "reroll=" n : "") substr(line, RSTART + RLENGTH)
                    gsub(/  +/, " ", line)
                }
                print line "  # back to the layout before: the last one drawn was not solvable"
                next
            }
        }
        { print }' "$current" > "$work/final.txt"
    current=$work/final.txt
fi

echo "tune.sh: playing the proposed budgets" >&2
rm -rf "$work/levels"
"$levelgen" --adjust "$current" --out "$work/levels/xml" >/dev/null
"$levelcheck" --content "$work/levels" --levels "$levels" --seeds "$seeds" --jobs "$jobs" --out "$work/report" \
    --adjust "$current" --propose "$work/proposed-adjustments.txt" 2>"$work/check.log" || true
tail -n 2 "$work/check.log" >&2
echo "tune.sh: proposed adjustments in $work/proposed-adjustments.txt, report in $work/report" >&2

if [[ $apply = 1 ]]; then
    cp "$work/proposed-adjustments.txt" "$root/tools/levelgen/adjustments.txt"
    "$levelgen" --adjust "$root/tools/levelgen/adjustments.txt" --out "$root/content/xml"
fi
