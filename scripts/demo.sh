#!/usr/bin/env bash
# Until the main window exists, this runs the newest end-to-end demonstration the build has: the
# world-test map, and the world from the built base map when the build has one.
set -euo pipefail
build=${1:?usage: demo.sh BUILD_FOLDER}
tool="$build/tools/orvtool/orvtool"
echo "The main window is not built yet: rendering the globe into PNG files instead."
out=${ORVANE_DEMO_DIR:-$(mktemp -d)}
# Qt wants a private runtime folder; a headless root session has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$out/.runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
mkdir -p "$out"
"$tool" version
for projection in spherical mercator cartesian; do
  "$tool" render --fixture world-test --projection "$projection" --size 1000x500 \
    --graticule 15 --labels --out "$out/world-test-$projection.png"
done
"$tool" render --fixture world-test --projection spherical --size 600x600 --center 0,180 \
  --graticule 15 --labels --out "$out/world-test-spherical-180.png"
mapdata="$build/app/MapData.sdb"
if [ -f "$mapdata" ]; then
  echo "Rendering the world from the base map $mapdata:"
  "$tool" render --sdb "$mapdata" --projection spherical --size 1000x700 --center 50,10 \
    --out "$out/mapdata-spherical.png"
  "$tool" render --sdb "$mapdata" --projection mercator --size 1000x500 --out "$out/mapdata-mercator.png"
  # The flat map reaches the poles, so it shows every continent, Antarctica too.
  "$tool" render --sdb "$mapdata" --projection cartesian --size 1000x500 --out "$out/mapdata-cartesian.png"
fi
placedb="$build/app/PlaceDB.dat"
if [ -f "$mapdata" ] && [ -f "$placedb" ]; then
  root=$(cd "$(dirname "$0")/.." && pwd)
  echo "Rendering a small family's events as a marker set over the base map:"
  "$tool" render --sdb "$mapdata" --genealogy "$root/genealogy/tests/data/gedcom/reader_family.ged" \
    --placedb "$placedb" --projection mercator --size 1000x700 --center 53,-1 --distance 800 \
    --out "$out/genealogy-markers.png"
fi
