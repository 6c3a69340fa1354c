#!/usr/bin/env bash
# Every orvtool command that writes a file named on its command line, given a target that is no
# regular file: a named pipe, a device node (when the test may make one), a folder, a link to a
# pipe and a link to a folder are refused with a message naming the cause and left as they were,
# and nothing waits on them; a link to a regular file is written through and stays a link.
# Commands that need the built gazetteer run when it is there (exit 77 when it is missing).
# Usage: output_kinds.sh ORVTOOL GEDCOM PLACEDB PLACES_CSV GLOBE_XML WORKDIR
set -euo pipefail
orvtool=$1 gedcom=$2 placedb=$3 places=$4 globe=$5 work=$6
rm -rf "$work" && mkdir -p "$work/inputs" && cd "$work"
fail() { echo "output_kinds.sh: $*" >&2; exit 1; }
[ -f "$placedb" ] || { echo "no gazetteer at $placedb: skipped"; exit 77; }

# The inputs the writers read.
in=$work/inputs
printf '<?xml version="1.0" encoding="windows-1252"?>\n<root><mapitems><mapitem>Trips<itemtype>place</itemtype><places><place><label>York</label><latitude>53.96</latitude><longitude>-1.08</longitude></place></places></mapitem></mapitems></root>\n' > "$in/MapItems.xml"
printf 'Name\tPlace\nAnn\tYork\n' > "$in/grid.tsv"
printf '<?xml version="1.0"?>\n<root><eventtypes/><places/><individuals><indiv id="1"><given>Ann</given></indiv></individuals><families/></root>\n' > "$in/GenDB.xml"
"$orvtool" atlas-new --genealogy "$gedcom" --placedb "$placedb" --out "$in/family.orvl" > /dev/null
# A page of A5: its pictures are drawn for every export.
"$orvtool" publish --mapitems "$in/MapItems.xml" --paper A5 --out "$in/page.orvm" > /dev/null

# Each writer: its name, the name its target takes, and the command with OUT for the target.
# A writer marked "refuses" builds from data the test does not have: its target is checked first,
# and only the refusals are tried.
writers=(
  "export-txt|out.txt|export --format txt $in/grid.tsv OUT"
  "export-xls|out.xls|export --format xls $in/grid.tsv OUT"
  "atlas-new|out.orvl|atlas-new --genealogy $gedcom --placedb $placedb --out OUT"
  "atlas-roundtrip|out.orvl|atlas-roundtrip $in/family.orvl OUT"
  "import-places|out.orvl|import-places $places --placedb $placedb --out OUT"
  "kml|out.kml|kml $in/family.orvl OUT"
  "gedcom-gen|out.ged|gedcom-gen --people 3 --seed 1 --out OUT"
  "genealogy-gen-vqtc|out.vqtc|genealogy-gen --format vqtc --people 3 --seed 1 --out OUT"
  "genealogy-gen-vqt|out.vqt|genealogy-gen --format vqt --people 3 --seed 1 --out OUT"
  "genealogy-gen-fdb|out.fdb|genealogy-gen --format fdb --people 3 --seed 1 --out OUT"
  "genealogy-gen-paf|out.paf|genealogy-gen --format paf --people 3 --seed 1 --out OUT"
  "genealogy-gen-ftw|out.ftw|genealogy-gen --format ftw --people 3 --seed 1 --out OUT"
  "gendb-roundtrip|out.xml|gendb-roundtrip $in/GenDB.xml OUT"
  "globe-xml|out.xml|globe-xml $globe --out OUT"
  "lyr-gen|out.lyr|lyr-gen --version 0x400 --objects 3 --seed 1 --out OUT"
  "xmr-gen|out.XMR|xmr-gen --size 64x64 --tile-size 32 --out OUT"
  "mapitems-roundtrip|out.xml|mapitems-roundtrip $in/MapItems.xml OUT"
  "publish|out.orvm|publish --mapitems $in/MapItems.xml --out OUT"
  "publish-map-out|out.png|publish --mapitems $in/MapItems.xml --map-out OUT --out $work/published.orvm"
  "publisher-sample|out.orvm|publisher-sample --out OUT"
  "publisher-export-png|out.png|publisher-export $in/page.orvm --out OUT"
  "publisher-export-jpg|out.jpg|publisher-export $in/page.orvm --out OUT"
  "publisher-export-gif|out.gif|publisher-export $in/page.orvm --out OUT"
  "publisher-export-bmp|out.bmp|publisher-export $in/page.orvm --out OUT"
  "publisher-export-pdf|out.pdf|publisher-export $in/page.orvm --out OUT"
  "render|out.png|render --fixture world-test --projection cartesian --size 72x36 --out OUT"
  "render-sheet|out.png|render-sheet --out OUT"
  "mapdata-build|out.sdb|mapdata-build --data $work/no-data --out OUT|refuses"
  "placedb-build|out.dat|placedb-build --data $work/no-data --date 20240101 --out OUT|refuses"
)

# Makes the target of a kind; false when it cannot be made here.
make_target() {
  local kind=$1 target=$2
  case $kind in
    pipe) mkfifo "$target" ;;
    device) mknod "$target" c 1 3 2> /dev/null ;;
    folder) mkdir "$target" ;;
    link-to-pipe) mkfifo real-pipe && ln -s real-pipe "$target" ;;
    link-to-folder) mkdir real-folder && ln -s real-folder "$target" ;;
    link-to-file) echo old > real-file && ln -s real-file "$target" ;;
  esac
}

# What the target is, as `stat` tells it (following no link), and what it names.
describe() { stat -c '%F %t:%T' "$1"; [ -L "$1" ] && stat -L -c '-> %F' "$1" || true; }

echo old > "$work/old.txt"
tried=0
for entry in "${writers[@]}"; do
  IFS='|' read -r name file command mode <<< "$entry"
  for kind in pipe device folder link-to-pipe link-to-folder link-to-file; do
    [ "$mode" = refuses ] && [ "$kind" = link-to-file ] && continue
    case_dir="$work/$name.$kind"
    mkdir "$case_dir" && cd "$case_dir"
    make_target "$kind" "$file" || { cd "$work"; continue; }
    before=$(describe "$file")
    status=0
    # shellcheck disable=SC2086
    timeout 30 "$orvtool" ${command//OUT/$case_dir/$file} > "$work/stdout.txt" 2> "$work/stderr.txt" < /dev/null || status=$?
    [ "$status" != 124 ] || fail "$name to a $kind: waited on it for half a minute"
    if [ "$kind" = link-to-file ]; then
      [ "$status" = 0 ] || fail "$name through a link to a file: exit $status, $(cat "$work/stderr.txt")"
      [ -L "$file" ] || fail "$name through a link to a file: the link was replaced"
      ! cmp -s real-file "$work/old.txt" || fail "$name through a link to a file: nothing written"
    else
      [ "$status" != 0 ] || fail "$name to a $kind: succeeded"
      grep -q "Not a regular file" "$work/stderr.txt" || fail "$name to a $kind: no cause given: $(cat "$work/stderr.txt")"
      [ "$(describe "$file")" = "$before" ] || fail "$name to a $kind: the target became $(describe "$file")"
      [ ! -e real-folder ] || [ -z "$(ls -A real-folder)" ] || fail "$name to a $kind: wrote into the folder"
      if [ "$kind" = folder ]; then [ -z "$(ls -A "$file")" ] || fail "$name to a folder: wrote into it"; fi
    fi
    leftover=$(ls -A | grep 'orvane-partial' || true)
    [ -z "$leftover" ] || fail "$name to a $kind: left $leftover"
    tried=$((tried + 1))
    cd "$work"
  done
done
echo "$tried outputs tried, each refused or written through"
