#!/usr/bin/env bash
# Runs one libFuzzer target for the given number of seconds on its corpus folder, starting from
# its seeds in fuzz/seeds when it has any.
# Usage: run_target.sh TARGET SECONDS CORPUS_FOLDER
set -euo pipefail
target=$1 seconds=$2 corpus=$3
name=$(basename "$target")
here=$(cd "$(dirname "$0")" && pwd)
findings="${corpus%/}-findings"
mkdir -p "$corpus" "$findings"
seeds=()
[ -d "$here/seeds/$name" ] && seeds=("$here/seeds/$name")
# A reader whose tests keep sample files starts from those too, where the tests keep them.
case "$name" in
  gedcom_fuzz) seeds+=("$here/../genealogy/tests/data/gedcom") ;;
  gendb_xml_fuzz) seeds+=("$here/../genealogy/tests/data/gendb") ;;
esac
# An Access file has at least one 4096-byte page per table and per table's rows, and a spatial
# database pages of 4096 bytes for its catalogue and for each layer's tables and indexes.
max_len=65536
case "$name" in legacy_mdb_fuzz | sdb_layers_fuzz) max_len=131072 ;; esac
# Findings go beside the corpus, not into the caller's folder, nor into the corpus itself.
exec "$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=25 \
  -artifact_prefix="$findings/" "$corpus" "${seeds[@]}"
