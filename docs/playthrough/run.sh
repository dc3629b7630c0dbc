#!/bin/sh
# Plays the whole game (levels 1 to 280 by default) with each player kind,
# one process per seed, and writes the report beside this script.
#
#   docs/playthrough/run.sh [--bubble build/bubble] [--levels 1-280] [--seeds 8] [--jobs 8]
#                           [--clock 2026-03-02T09:00:00] [--scratch DIR]
#
# Stores, logs and JSON lines go to a scratch folder of their own (a new
# one under /tmp unless --scratch names one); only the report is written here.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bubble=build/bubble levels=1-280 seeds=8 jobs=8 clock=2026-03-02T21:00:00 scratch=
while [ $# -gt 0 ]; do
    case "$1" in
        --bubble) bubble=$2; shift 2 ;;
        --levels) levels=$2; shift 2 ;;
        --seeds) seeds=$2; shift 2 ;;
        --jobs) jobs=$2; shift 2 ;;
        --clock) clock=$2; shift 2 ;;
        --scratch) scratch=$2; shift 2 ;;
        *) echo "run.sh: unknown option $1" >&2; exit 2 ;;
    esac
done
[ -x "$bubble" ] || { echo "run.sh: no program at $bubble (build first, or give --bubble)" >&2; exit 2; }
[ -n "$scratch" ] || scratch=$(mktemp -d /tmp/bubble-playthrough-XXXXXX)
mkdir -p "$scratch"
echo "run.sh: scratch folder $scratch" >&2

start=$(date +%s)
for player in strong model; do
    seq 1 "$seeds" | xargs -P "$jobs" -I{} sh -c '
        out="$1/$2-{}"
        rm -f "$out.db" "$out.db-wal" "$out.db-shm"
        t0=$(date +%s.%N)
        # The slot machine seeds the random draws from the clock, so each
        # seed starts at a clock of its own (seed N: N x 37 minutes later).
        clock=$(date -d "$(echo "$5" | tr T " ") $(( {} * 37 )) minutes" +%Y-%m-%dT%H:%M:%S)
        "$3" --headless --playthrough --levels "$4" --seed {} --player "$2" --clock "$clock" \
            --store "$out.db" >"$out.json" 2>"$out.log" || true
        t1=$(date +%s.%N)
        echo "$t0 $t1" >"$out.wall"
        echo "$2 seed {}: $(cut -c1-160 "$out.json" | head -1)$(head -c 200 "$out.log" | grep -m1 "^bubble:" || true)" >&2
    ' sh "$scratch" "$player" "$bubble" "$levels" "$clock"
done
end=$(date +%s)
echo "$((end - start))" >"$scratch/total-seconds"
python3 "$here/report.py" --scratch "$scratch" --out "$here" --levels "$levels" --seeds "$seeds" --jobs "$jobs" \
    --clock "$clock" --bubble "$bubble"
