#!/usr/bin/env bash
# orvtool import-places tells what the reader noticed as "warning: ..." lines on stderr and still
# imports: a spreadsheet whose first sheet is a chart is read from its worksheet, with a warning
# naming both; a table that gives nothing says why. Coordinates written with '.' read under a
# comma-decimal locale too. Skipped (77) when the gazetteer was not built.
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

# Coordinates written with '.' keep their places where the decimal separator is a comma (and a
# quoted "51,22" reads there too): Kent is not geocoded, and stays in Kent.
printf 'Label,Place,Latitude,Longitude\nKent,Kent,51.2,0.5\nDeal,Deal,"51,22",1.4\n' > points.csv
for locale in C de_DE.UTF-8; do
  LC_ALL=$locale "$orvtool" import-places points.csv --placedb "$placedb" --out "p-$locale.orvl" > out.txt 2> err.txt ||
    { echo "import-places under $locale failed:"; cat err.txt; exit 1; }
  grep -q '^markers 2$' out.txt || { echo "under $locale:"; cat out.txt; exit 1; }
  "$orvtool" kml "p-$locale.orvl" "p-$locale.kml" > /dev/null
  grep -q '<name>Kent</name><Point><coordinates>0.5,51.2,0</coordinates>' "p-$locale.kml" ||
    { echo "under $locale Kent is not at 0.5, 51.2:"; cat "p-$locale.kml"; exit 1; }
done
grep -q '<name>Deal</name><Point><coordinates>1.4,51.22,0</coordinates>' p-de_DE.UTF-8.kml ||
  { echo "a quoted 51,22 did not read under de_DE:"; cat p-de_DE.UTF-8.kml; exit 1; }
grep -q '^geocoded 0$' out.txt || { echo "places were geocoded under de_DE:"; cat out.txt; exit 1; }

# A semicolon-separated file reads as one column: nothing is imported, and the warnings say why.
printf 'Label;Latitude;Longitude\nKent;51,2;0,5\n' > semicolons.csv
"$orvtool" import-places semicolons.csv --placedb "$placedb" --out c.orvl > out.txt 2> err.txt
expected='warning: No places were read from semicolons.csv.
warning: semicolons.csv has one column; is it separated by semicolons?
warning: None of the columns of semicolons.csv is matched to a field.'
[ "$(cat err.txt)" = "$expected" ] || { echo "warnings of a semicolon file:"; cat err.txt; exit 1; }
grep -q '^markers 0$' out.txt || { echo "markers of a semicolon file:"; cat out.txt; exit 1; }
echo "reader warnings printed"
