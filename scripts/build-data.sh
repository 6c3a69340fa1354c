#!/usr/bin/env bash
# Builds the data files the program ships into the given build folder (none are defined yet).
set -euo pipefail
build=${1:?usage: build-data.sh BUILD_FOLDER}
[ -d "$build" ] || { echo "build-data.sh: no build folder $build" >&2; exit 1; }
