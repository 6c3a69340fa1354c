#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given number of seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
bash scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
status=0
for target in build/fuzz/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  # An Access file has at least one 4096-byte page per table and per table's rows.
  max_len=65536
  [ "$name" = legacy_mdb_fuzz ] && max_len=131072
  echo "== $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -max_len="$max_len" "$corpus" "${seeds[@]}" || status=1
done
exit $status
