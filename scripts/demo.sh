#!/usr/bin/env bash
# Until the main window exists, this runs the newest end-to-end demonstration the build has.
set -euo pipefail
build=${1:?usage: demo.sh BUILD_FOLDER}
tool="$build/tools/orvtool/orvtool"
echo "The main window is not built yet: rendering the world-test map through the globe instead."
out=${ORVANE_DEMO_DIR:-$(mktemp -d)}
mkdir -p "$out"
"$tool" version
for projection in spherical mercator cartesian; do
  "$tool" render --fixture world-test --projection "$projection" --size 1000x500 \
    --graticule 15 --labels --out "$out/world-test-$projection.png"
done
"$tool" render --fixture world-test --projection spherical --size 600x600 --center 0,180 \
  --graticule 15 --labels --out "$out/world-test-spherical-180.png"
