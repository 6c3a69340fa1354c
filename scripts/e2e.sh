#!/usr/bin/env bash
# The end-to-end check of the program's window: it starts Orvane through its start-up function
# with a small genealogy and the test gazetteer and drives the real window (see the EndToEnd tests
# in atlas/qt/tests and app/tests). Among them, the atlas opens in each map shape (sphere, flat,
# Mercator) away from meridian 0, shows its finished picture with its markers, and the program
# then idles: no render and no processor time over 2 s without input; its map pane then equals
# what `orvtool render --atlas` draws at the pane's size but for the scale legend (the "e2e:"
# lines give the pixels that differ). Prints the folder of the screenshots it takes.
#   scripts/e2e.sh            offscreen, in the AddressSanitizer build (as in CI)
#   scripts/e2e.sh --xvfb     the same on a virtual X display with a window manager (openbox)
#   scripts/e2e.sh --run-sh   not in CI: makes a release build, starts scripts/run.sh FIXTURE.ged on a
#                             virtual X display, waits for the window "Orvane - FIXTURE.orvl", checks
#                             that the program idles once its map is drawn (its processor time grows
#                             by less than 0.2 s over 2 s) and ends it by its process id
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-offscreen}
fixture=atlas/qt/tests/data/e2e_family.ged

case "$mode" in
  offscreen | --xvfb)
    bash scripts/install-deps.sh
    cmake --preset asan >/dev/null
    cmake --build --preset asan --target orvane_atlas_qt_tests orvane_app_tests orvtool
    # The shipped base map and gazetteer: the map pane is compared with orvtool's picture of them.
    bash scripts/build-data.sh build/asan
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    # The atlas's window, then the whole program: the Publisher's search, open and PDF export, and
    # help in the program's own window where no web browser is.
    for tests in build/asan/atlas/orvane_atlas_qt_tests build/asan/app/orvane_app_tests; do
      if [ "$mode" = --xvfb ]; then
        # With a window manager, so that windows have frames and take the keyboard as on a desktop.
        LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-xcb.supp QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1200x24" bash -c \
          'openbox & wm=$!; sleep 1; status=0; "$@" || status=$?; kill "$wm"; exit "$status"' e2e \
          "$tests" --gtest_filter='EndToEnd*'
      else
        QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='EndToEnd*'
      fi
    done
    echo "e2e.sh: screenshots in $PWD/build/asan/grabs/e2e"
    ;;
  --run-sh)
    bash scripts/install-deps.sh
    cmake --preset release >/dev/null
    cmake --build --preset release
    bash scripts/build-data.sh build/release
    name=$(basename "$fixture" .ged)
    title="Orvane - $name.orvl"
    # One virtual display for the whole check; run.sh's own build steps have nothing left to do.
    xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
      set -euo pipefail
      bash scripts/run.sh "$1" &
      pid=$!
      for _ in $(seq 1 120); do
        if xwininfo -root -tree 2>/dev/null | grep -qF "\"$2\""; then
          echo "e2e.sh: the window \"$2\" is showing"
          # Time for the first picture of the map, then 2 s without input: user and system clock
          # ticks (fields 14 and 15 of /proc/PID/stat; the name field has no blanks here).
          sleep 10
          ticks() { awk "{ print \$14 + \$15 }" "/proc/$pid/stat"; }
          before=$(ticks)
          sleep 2
          after=$(ticks)
          hz=$(getconf CLK_TCK)
          kill "$pid"
          wait "$pid" 2>/dev/null || true
          if [ $(( (after - before) * 10 )) -ge "$(( hz * 2 ))" ]; then
            echo "e2e.sh: the program kept busy with nothing to do: $((after - before)) ticks of $hz a second in 2 s" >&2
            exit 1
          fi
          echo "e2e.sh: the program idles once its map is drawn ($((after - before)) ticks in 2 s)"
          exit 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
          echo "e2e.sh: the program ended before its window showed" >&2
          exit 1
        fi
        sleep 1
      done
      echo "e2e.sh: no window \"$2\" after 120 seconds" >&2
      kill "$pid"
      exit 1
    ' e2e "$fixture" "$title"
    ;;
  *)
    echo "usage: e2e.sh [--xvfb | --run-sh]" >&2
    exit 2
    ;;
esac
