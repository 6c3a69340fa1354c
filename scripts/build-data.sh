#!/usr/bin/env bash
# Builds the data files the program ships into the given build folder's program folder (BUILD/app).
set -euo pipefail
build=${1:?usage: build-data.sh BUILD_FOLDER}
here=$(dirname "$0")
[ -d "$build" ] || { echo "build-data.sh: no build folder $build" >&2; exit 1; }
bash "$here/build-placedb.sh" "$build"
bash "$here/build-mapdata.sh" "$build"
