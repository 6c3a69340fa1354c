#!/usr/bin/env bash
# GEDCOM import speed beside a peer, in one run on one machine: writes synthetic files of
# 100,000 and 1,000,000 people with `orvtool gedcom-gen`, times `orvtool import --summary` on
# each (best of three) with its peak memory, and times the Perl GEDCOM parser (parse only, no
# database) on the 100,000-person file when it is installed.
#
# Goals: at least 5x the Perl parser on the 100,000-person file; the 1,000,000-person file in
# under 3 s with a peak under twice the file's size.
#
# Usage: bash bench/gedcom_vs_peer.sh [BUILD_FOLDER]   (default build/release)
# GEDCOM_PEOPLE="2000 20000" picks other sizes (the peer runs on the first).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
orvtool=$build/tools/orvtool/orvtool
if [[ ! -x $orvtool ]]; then
  echo "gedcom_vs_peer: $orvtool is missing; build it first (cmake --preset release && cmake --build --preset release --target orvtool)" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Best wall-clock seconds, best CPU seconds (user and system) and peak resident kilobytes of one
# command over three runs. The ratio is taken on CPU time: on a shared machine the wall clock
# mostly measures the other programs.
measure() {
  local wall="" cpu="" peak=0 start end seconds used rss
  for _ in 1 2 3; do
    start=$(date +%s.%N)
    /usr/bin/time -f "%U %S %M" -o "$work/usage" "$@" >/dev/null 2>"$work/stderr" || {
      cat "$work/stderr" >&2
      return 1
    }
    end=$(date +%s.%N)
    seconds=$(echo "$end - $start" | bc -l)
    read -r user system rss < <(tail -n 1 "$work/usage")
    used=$(echo "$user + $system" | bc -l)
    if [[ -z $wall ]] || (($(echo "$seconds < $wall" | bc -l))); then wall=$seconds; fi
    if [[ -z $cpu ]] || (($(echo "$used < $cpu" | bc -l))); then cpu=$used; fi
    ((rss > peak)) && peak=$rss
  done
  echo "$wall $cpu $peak"
}

have_perl=0
if perl -MGedcom -e 1 2>/dev/null; then
  have_perl=1
else
  echo "gedcom_vs_peer: the Perl GEDCOM parser is not installed, so there is no peer time;" \
    "get it with: apt-get install libgedcom-perl" >&2
fi

printf "%-9s %8s %8s %8s %9s %10s %8s %8s %10s\n" people file_MB wall_s cpu_s peak_MB peak/file perl_wall perl_cpu perl/ours
sizes=(${GEDCOM_PEOPLE:-100000 1000000})
for people in "${sizes[@]}"; do
  file=$work/tree-$people.ged
  "$orvtool" gedcom-gen --people "$people" --seed 42 --out "$file" >/dev/null
  bytes=$(stat -c %s "$file")
  cat "$file" >/dev/null  # from the page cache for every reader alike
  read -r wall cpu peak < <(measure "$orvtool" import "$file" --summary)
  perl_wall=-
  perl_cpu=-
  ratio=-
  if ((have_perl && people == sizes[0])); then
    read -r perl_wall perl_cpu _ < <(measure perl -MGedcom -e 'Gedcom->new(gedcom_file => $ARGV[0], read_only => 1)' "$file")
    ratio=$(printf "%.2f" "$(echo "$perl_cpu / $cpu" | bc -l)")
    perl_wall=$(printf "%.3f" "$perl_wall")
    perl_cpu=$(printf "%.3f" "$perl_cpu")
  fi
  printf "%-9s %8.1f %8.3f %8.3f %9.1f %10.2f %8s %8s %10s\n" "$people" "$(echo "$bytes / 1048576" | bc -l)" "$wall" \
    "$cpu" "$(echo "$peak / 1024" | bc -l)" "$(echo "$peak * 1024 / $bytes" | bc -l)" "$perl_wall" "$perl_cpu" "$ratio"
done
echo "goals: perl/ours (CPU time) >= 5 at 100000 people; 1000000 people in < 3 s with peak/file < 2"
echo "(cpu_s is user plus system time; on a machine shared with other work it is the fairer figure)"
