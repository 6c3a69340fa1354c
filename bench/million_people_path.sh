#!/usr/bin/env bash
# The whole path of scripts/run.sh for a family of 1,000,000 people, from the GEDCOM file to the
# first drawn map: `orvtool atlas-new` (import, geocoding against the build's gazetteer, one marker
# set of everyone, saving), then the main window opening the atlas offscreen until its map has
# drawn (the main window benchmark, given the atlas). Prints the time waited and the peak memory
# of each step and of the path, beside the goals: under 10 s to the first drawn map, under 2 GB.
# The window's time is that benchmark's mean over its rounds; starting the program is not in it.
#
# Usage: bash bench/million_people_path.sh [BUILD_FOLDER]   (default build/release)
# MILLION_PEOPLE=200000 picks another size.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
orvtool=$build/tools/orvtool/orvtool
bench=$build/bench/orvane_bench
gazetteer=$build/app/PlaceDB.dat
for needed in "$orvtool" "$bench" "$gazetteer"; do
  if [[ ! -e $needed ]]; then
    echo "million_people_path: $needed is missing; build the release preset and its data files first" >&2
    exit 1
  fi
done
people=${MILLION_PEOPLE:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$orvtool" gedcom-gen --people "$people" --seed 1 --out "$work/people.ged" >/dev/null
file_mb=$(echo "$(stat -c %s "$work/people.ged") / 1000000" | bc -l)

# Wall seconds, CPU seconds and peak megabytes of one command.
measure() {
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f "%U %S %M" -o "$work/usage" "$@" >"$work/stdout" 2>"$work/stderr" || {
    cat "$work/stderr" >&2
    return 1
  }
  end=$(date +%s.%N)
  read -r user system rss < <(tail -n 1 "$work/usage")
  echo "$(echo "$end - $start" | bc -l) $(echo "$user + $system" | bc -l) $(echo "$rss * 1024 / 1000000" | bc -l)"
}

read -r new_wall new_cpu new_mb < <(measure "$orvtool" atlas-new --genealogy "$work/people.ged" --placedb "$gazetteer" \
  --out "$work/people.orvl")

export QT_QPA_PLATFORM=offscreen
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
  export XDG_RUNTIME_DIR=$work/runtime
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
read -r _ _ window_mb < <(ORVANE_BENCH_ATLAS=$work/people.orvl measure "$bench" \
  --benchmark_filter='^BM_MainWindowOpenDocument' --benchmark_format=json --benchmark_out="$work/window.json")
open_s=$(python3 -c 'import json,sys; b=json.load(open(sys.argv[1]))["benchmarks"][0]; print(b["real_time"] / {"ms": 1e3, "us": 1e6, "ns": 1e9, "s": 1}[b["time_unit"]])' "$work/window.json")

path_s=$(echo "$new_wall + $open_s" | bc -l)
peak_mb=$(echo "if ($new_mb > $window_mb) $new_mb else $window_mb" | bc -l)
printf 'people %d, GEDCOM %.0f MB, atlas %.0f MB\n' "$people" "$file_mb" "$(echo "$(stat -c %s "$work/people.orvl") / 1000000" | bc -l)"
printf 'atlas-new         %6.2f s waited (%.2f s CPU), peak %5.0f MB\n' "$new_wall" "$new_cpu" "$new_mb"
printf 'open to first map %6.2f s,                  peak %5.0f MB (the window program)\n' "$open_s" "$window_mb"
printf 'path              %6.2f s (goal under 10 s), peak %5.0f MB (goal under 2000 MB)\n' "$path_s" "$peak_mb"
