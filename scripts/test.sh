#!/usr/bin/env bash
# Sets everything up, builds with AddressSanitizer and UBSan (clang, with the fuzz targets), and
# runs every test, among them a few seconds of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
# The tests on the shipped data files need them: a data file that cannot be built fails the run
# rather than turning into skipped tests.
if ! bash scripts/build-data.sh build/ci; then
  echo "test.sh: the data files could not be built" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --preset ci -j "$(nproc)"
