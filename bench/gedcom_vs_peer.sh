#!/usr/bin/env bash
# GEDCOM import speed beside a peer, in one run on one machine: writes synthetic files of
# 100,000 and 1,000,000 people with `orvtool gedcom-gen` and times `orvtool import --summary` on
# each with its peak memory; on the first size it times the Perl GEDCOM parser (parse only, no
# database) too, when it is installed.
#
# Ours and the peer run in turn, one pair after another, and each figure is the median of its
# runs; the ratio is the median of the pairs' own ratios. A change of the machine's load then
# falls on both sides of a pair instead of on one side of the comparison. Ratios are taken on
# processor time (user and system): on a shared machine the wall clock mostly measures the other
# programs.
#
# Goals: at least 5x the Perl parser on the 100,000-person file; the 1,000,000-person file in
# under 3 s with a peak under twice the file's size.
#
# Usage: bash bench/gedcom_vs_peer.sh [BUILD_FOLDER]   (default build/release)
# GEDCOM_PEOPLE="2000 20000" picks other sizes (the peer runs on the first); GEDCOM_PAIRS the
# number of runs of each side (default 5).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
orvtool=$build/tools/orvtool/orvtool
if [[ ! -x $orvtool ]]; then
  echo "gedcom_vs_peer: $orvtool is missing; build it first (cmake --preset release && cmake --build --preset release --target orvtool)" >&2
  exit 1
fi
pairs=${GEDCOM_PAIRS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run of a command: wall-clock seconds, CPU seconds (user and system) and peak resident
# kilobytes.
run_once() {
  local start end user system rss
  start=$(date +%s.%N)
  /usr/bin/time -f "%U %S %M" -o "$work/usage" "$@" >/dev/null 2>"$work/stderr" || {
    cat "$work/stderr" >&2
    return 1
  }
  end=$(date +%s.%N)
  read -r user system rss < <(tail -n 1 "$work/usage")
  echo "$(echo "$end - $start" | bc -l) $(echo "$user + $system" | bc -l) $rss"
}

# The median of the numbers given.
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

have_perl=0
if perl -MGedcom -e 1 2>/dev/null; then
  have_perl=1
else
  echo "gedcom_vs_peer: the Perl GEDCOM parser is not installed, so there is no peer time;" \
    "get it with: apt-get install libgedcom-perl" >&2
fi

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); $pairs runs of each side, medians"
printf "%-9s %8s %8s %8s %9s %10s %8s %8s %10s\n" people file_MB wall_s cpu_s peak_MB peak/file perl_wall perl_cpu perl/ours
sizes=(${GEDCOM_PEOPLE:-100000 1000000})
for people in "${sizes[@]}"; do
  file=$work/tree-$people.ged
  "$orvtool" gedcom-gen --people "$people" --seed 42 --out "$file" >/dev/null
  bytes=$(stat -c %s "$file")
  cat "$file" >/dev/null  # from the page cache for every reader alike
  with_peer=$((have_perl && people == sizes[0]))
  walls=() cpus=() perl_walls=() perl_cpus=() ratios=() peak=0
  for ((pair = 0; pair < pairs; pair++)); do
    read -r wall cpu rss < <(run_once "$orvtool" import "$file" --summary)
    walls+=("$wall") cpus+=("$cpu")
    ((rss > peak)) && peak=$rss
    if ((with_peer)); then
      read -r perl_wall perl_cpu _ < <(run_once perl -MGedcom -e 'Gedcom->new(gedcom_file => $ARGV[0], read_only => 1)' "$file")
      perl_walls+=("$perl_wall") perl_cpus+=("$perl_cpu")
      ratios+=("$(echo "$perl_cpu / $cpu" | bc -l)")
    fi
  done
  perl_wall=- perl_cpu=- ratio=-
  if ((with_peer)); then
    perl_wall=$(printf "%.3f" "$(median "${perl_walls[@]}")")
    perl_cpu=$(printf "%.3f" "$(median "${perl_cpus[@]}")")
    ratio=$(printf "%.2f" "$(median "${ratios[@]}")")
  fi
  printf "%-9s %8.1f %8.3f %8.3f %9.1f %10.2f %8s %8s %10s\n" "$people" "$(echo "$bytes / 1048576" | bc -l)" \
    "$(median "${walls[@]}")" "$(median "${cpus[@]}")" "$(echo "$peak / 1024" | bc -l)" \
    "$(echo "$peak * 1024 / $bytes" | bc -l)" "$perl_wall" "$perl_cpu" "$ratio"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "goals: perl/ours (CPU time, median of the pairs) >= 5 at 100000 people; 1000000 people in < 3 s with peak/file < 2"
echo "(cpu_s is user plus system time; on a machine shared with other work it is the fairer figure)"
