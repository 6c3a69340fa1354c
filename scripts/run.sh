#!/usr/bin/env bash
# Sets everything up, builds in Release, builds the data files and starts Orvane.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
bash scripts/build-data.sh build/release

if [ -x build/release/app/orvane ]; then
  exec build/release/app/orvane "$@"
fi
bash scripts/demo.sh build/release "$@"
