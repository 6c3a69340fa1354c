#!/usr/bin/env bash
# Builds the base map "MapData.sdb" into the program folder of a build (BUILD/app): installs the
# pinned boundary data from data/mapdata/ into BUILD/mapdata when it is missing or the pins
# changed, then runs "orvtool mapdata-build" only when the file is missing or older than its
# inputs.
set -euo pipefail
build=${1:?usage: build-mapdata.sh BUILD_FOLDER}
root=$(cd "$(dirname "$0")/.." && pwd)
[ -d "$build" ] || { echo "build-mapdata.sh: no build folder $build" >&2; exit 1; }
build=$(cd "$build" && pwd)

data="$build/mapdata"
orvtool="$build/tools/orvtool/orvtool"
out="$build/app/MapData.sdb"
[ -x "$orvtool" ] || { echo "build-mapdata.sh: build orvtool first ($orvtool)" >&2; exit 1; }

mkdir -p "$data" "$build/app"
if [ ! -f "$data/node_modules/.package-lock.json" ] || [ "$root/data/mapdata/package-lock.json" -nt "$data/node_modules/.package-lock.json" ] \
   || ! cmp -s "$root/data/mapdata/package.json" "$data/package.json"; then
  cp "$root/data/mapdata/package.json" "$root/data/mapdata/package-lock.json" "$root/.npmrc" "$data/"
  (cd "$data" && npm ci --no-audit --no-fund --loglevel=error)
fi

inputs=("$data/package.json" "$orvtool"
        "$data/node_modules/world-atlas/countries-110m.json" "$data/node_modules/world-atlas/countries-50m.json"
        "$data/node_modules/us-atlas/states-10m.json" "$data/node_modules/us-atlas/counties-10m.json")
stale=no
[ -f "$out" ] || stale=yes
for input in "${inputs[@]}"; do
  [ "$input" -nt "$out" ] && stale=yes
done
if [ "$stale" = no ]; then
  echo "MapData.sdb is up to date"
  exit 0
fi
echo "Building MapData.sdb"
"$orvtool" mapdata-build --out "$out" --data "$data/node_modules"
"$orvtool" sdb-layers "$out"
