#!/usr/bin/env bash
# Builds the base map "MapData.sdb" into the program folder of a build (BUILD/app): installs the
# pinned boundary data from data/mapdata/ into BUILD/mapdata when it is missing or the pins
# changed, then runs "orvtool mapdata-build" only when the file is missing or older than its
# inputs.
set -euo pipefail
source "$(dirname "$0")/data-files.sh"
build=${1:?usage: build-mapdata.sh BUILD_FOLDER}
root=$(cd "$(dirname "$0")/.." && pwd)
[ -d "$build" ] || { echo "build-mapdata.sh: no build folder $build" >&2; exit 1; }
build=$(cd "$build" && pwd)

data="$build/mapdata"
orvtool="$build/tools/orvtool/orvtool"
out="$build/app/MapData.sdb"
[ -x "$orvtool" ] || { echo "build-mapdata.sh: build orvtool first ($orvtool)" >&2; exit 1; }

mkdir -p "$build/app"
install_npm_data "$root/data/mapdata" "$data"

inputs=("$data/package.json" "$orvtool"
        "$data/node_modules/world-atlas/countries-110m.json" "$data/node_modules/world-atlas/countries-10m.json"
        "$data/node_modules/us-atlas/states-10m.json" "$data/node_modules/us-atlas/counties-10m.json")
if ! is_stale "$out" "${inputs[@]}"; then
  echo "MapData.sdb is up to date"
  exit 0
fi
echo "Building MapData.sdb"
"$orvtool" mapdata-build --out "$out" --data "$data/node_modules"
"$orvtool" sdb-layers "$out"
