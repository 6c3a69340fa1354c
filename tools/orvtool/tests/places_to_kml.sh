#!/usr/bin/env bash
# Places in and out on the command line: an atlas made from a genealogy, the place import
# wizard's CSV fixture imported into it, and its visible markers exported as KML, which xmllint
# and both of GDAL's KML readers must read with the same count of placemarks, the London row at
# -0.12, 51.5. Skipped (77) when the gazetteer was not built; fails without xmllint or ogrinfo.
# Usage: places_to_kml.sh ORVTOOL GEDCOM PLACES_CSV PLACEDB WORKDIR
set -euo pipefail
orvtool=$1 gedcom=$2 places=$3 placedb=$4 work=$5
[ -f "$placedb" ] || { echo "PlaceDB.dat not built; run scripts/build-data.sh"; exit 77; }
command -v xmllint >/dev/null || { echo "xmllint is missing (libxml2-utils)"; exit 1; }
command -v ogrinfo >/dev/null || { echo "ogrinfo is missing (gdal-bin)"; exit 1; }
rm -rf "$work" && mkdir -p "$work" && cd "$work"

"$orvtool" atlas-new --genealogy "$gedcom" --placedb "$placedb" --out f.orvl > /dev/null
"$orvtool" import-places "$places" --atlas f.orvl --placedb "$placedb" --out g.orvl > import.txt
grep -q '^match Label|Name$' import.txt || { echo "not matched in advance:"; cat import.txt; exit 1; }
grep -q '^markers 4$' import.txt || { echo "markers:"; cat import.txt; exit 1; }
grep -q '^title places$' import.txt || { echo "title:"; cat import.txt; exit 1; }
count=$("$orvtool" kml g.orvl g.kml)
[ "$count" -gt 0 ] || { echo "no placemarks"; exit 1; }
echo "placemarks $count"

xmllint --noout g.kml
# This GDAL has no -if: each reader is chosen by skipping the other.
for driver in KML LIBKML; do
  other=$([ "$driver" = KML ] && echo LIBKML || echo KML)
  GDAL_SKIP=$other ogrinfo -ro -al -so g.kml > "$driver.txt"
  grep -q "using driver \`$driver'" "$driver.txt" || { echo "not read by $driver"; cat "$driver.txt"; exit 1; }
  features=$(awk '/^Feature Count: / {s += $3} END {print s + 0}' "$driver.txt")
  [ "$features" = "$count" ] || { echo "$driver reads $features features, not $count"; exit 1; }
done
GDAL_SKIP=LIBKML ogrinfo -ro -al g.kml > g.txt
grep -A3 'Name (String) = London$' g.txt | grep -Eq 'POINT( Z)? \(-0.12 51.5 ' || { echo "London is not at -0.12, 51.5"; cat g.txt; exit 1; }
echo "KML read back by xmllint and both KML readers"
