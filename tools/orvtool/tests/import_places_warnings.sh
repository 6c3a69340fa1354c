#!/usr/bin/env bash
# orvtool import-places tells what the reader noticed as "warning: ..." lines on stderr and still
# imports: a spreadsheet whose first sheet is a chart is read from its worksheet, with a warning
# naming both. Skipped (77) when the gazetteer was not built.
# Usage: import_places_warnings.sh ORVTOOL SPREADSHEET PLACEDB WORKDIR
set -euo pipefail
orvtool=$1 sheet=$2 placedb=$3 work=$4
[ -f "$placedb" ] || { echo "PlaceDB.dat not built; run scripts/build-data.sh"; exit 77; }
rm -rf "$work" && mkdir -p "$work" && cd "$work"

"$orvtool" import-places "$sheet" --placedb "$placedb" --out a.orvl > out.txt 2> err.txt ||
  { echo "import-places failed:"; cat err.txt; exit 1; }
expected='warning: The worksheet "Sheet1" was read: the sheets before it are no worksheets: "Chart1" (chart).'
[ "$(cat err.txt)" = "$expected" ] || { echo "stderr is not the one warning:"; cat err.txt; exit 1; }
grep -q '^markers 2$' out.txt || { echo "markers:"; cat out.txt; exit 1; }

# A text file gives no warning.
printf 'Label,Latitude,Longitude\nLondon,51.5,-0.12\n' > plain.csv
"$orvtool" import-places plain.csv --placedb "$placedb" --out b.orvl > /dev/null 2> err.txt
[ ! -s err.txt ] || { echo "warnings for a plain file:"; cat err.txt; exit 1; }
echo "reader warnings printed"
