#!/usr/bin/env bash
# scripts/run.sh --help prints its usage and nothing else; an unknown option is refused with the
# usage on stderr. Both end before anything is set up or built: the script runs with only bash and
# sed on its PATH, so one that went on to build would fail here rather than build.
# Usage: run_script_options.sh RUN_SH WORKDIR
set -euo pipefail
run=$1 work=$2
rm -rf "$work" && mkdir -p "$work/bin"
ln -s "$(command -v bash)" "$work/bin/bash"
ln -s "$(command -v sed)" "$work/bin/sed"
fail() { echo "run_script_options.sh: $*" >&2; exit 1; }

status=0
PATH="$work/bin" bash "$run" --help > "$work/out" 2> "$work/err" || status=$?
[ "$status" = 0 ] || fail "--help ended with $status: $(cat "$work/err")"
[ ! -s "$work/err" ] || fail "--help wrote to stderr: $(cat "$work/err")"
[ "$(head -n 1 "$work/out")" = "Sets everything up, builds in Release, builds the data files and starts Orvane." ] ||
  fail "--help does not begin with the usage: $(cat "$work/out")"
grep -q '^  scripts/run.sh --help  ' "$work/out" || fail "--help does not list itself: $(cat "$work/out")"
[ "$(wc -l < "$work/out")" = 7 ] || fail "--help printed more than its usage: $(cat "$work/out")"

status=0
PATH="$work/bin" bash "$run" --bogus > "$work/out" 2> "$work/err" || status=$?
[ "$status" = 2 ] || fail "--bogus ended with $status"
[ "$(head -n 1 "$work/err")" = "run.sh: unknown option --bogus" ] || fail "--bogus: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "--bogus wrote to stdout: $(cat "$work/out")"
echo "run.sh answers --help and refuses an unknown option without building"
