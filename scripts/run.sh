#!/usr/bin/env bash
# Sets everything up, builds in Release, builds the data files and starts Orvane.
#   scripts/run.sh               an empty atlas
#   scripts/run.sh ATLAS.orvl    that atlas (a publisher file .orvm opens in the Publisher)
#   scripts/run.sh FAMILY.ged    any other file is a genealogy: it becomes the atlas
#                                build/release/atlases/FAMILY.orvl (its places geocoded, one marker
#                                set of everyone's events), which then opens
#   scripts/run.sh --help        this text, without building anything
set -euo pipefail

usage() { sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'; }
case "${1:-}" in
  -h | --help)
    usage
    exit 0
    ;;
  -*)
    echo "run.sh: unknown option $1" >&2
    usage >&2
    exit 2
    ;;
esac

cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
bash scripts/build-data.sh build/release

program=build/release/app/orvane
tool=build/release/tools/orvtool/orvtool
# Qt wants a private runtime folder; a headless root session has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$PWD/build/release/.runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi

if [ $# -eq 0 ]; then
  exec "$program"
fi
file=$1
shift
case "${file,,}" in
  *.orvl | *.orvm)
    exec "$program" "$file" "$@"
    ;;
esac

name=$(basename "$file")
atlas="build/release/atlases/${name%.*}.orvl"
mkdir -p build/release/atlases
"$tool" atlas-new --genealogy "$file" --placedb build/release/app/PlaceDB.dat --out "$atlas" >/dev/null
echo "run.sh: made the atlas $atlas from $file"
exec "$program" "$atlas" "$@"
