#!/usr/bin/env bash
# The nearby places report around London over the built gazetteer and an atlas made from a
# genealogy file: London itself is listed, the genealogy's London events come with their people,
# the rows are nearest first, and "--no-genealogy" drops both the events and their columns' data.
# Bad arguments fail with the usage. Skipped (77) when the gazetteer was not built.
# Usage: nearby_report.sh ORVTOOL GEDCOM PLACEDB WORKDIR
set -euo pipefail
orvtool=$1 gedcom=$2 placedb=$3 work=$4
[ -f "$placedb" ] || { echo "PlaceDB.dat not built; run scripts/build-data.sh"; exit 77; }
rm -rf "$work" && mkdir -p "$work" && cd "$work"

"$orvtool" atlas-new --genealogy "$gedcom" --placedb "$placedb" --out f.orvl > /dev/null
"$orvtool" nearby-report --placedb "$placedb" --atlas f.orvl --units km 51.5074 -0.1278 10 > all.tsv
head -1 all.tsv | grep -q $'^Place\tName\tEvent Type\tDate\tDistance\tBearing$' || { echo "no header"; cat all.tsv; exit 1; }
grep -q $'^London, [^\t]*\t\t\t\t' all.tsv || { echo "London is not listed"; cat all.tsv; exit 1; }
events=$(awk -F'\t' 'NR > 1 && $2 != "" && $3 != ""' all.tsv | wc -l)
[ "$events" -ge 1 ] || { echo "no genealogy events"; cat all.tsv; exit 1; }
tail -n +2 all.tsv | cut -f5 | sort -c -g || { echo "rows are not nearest first"; cat all.tsv; exit 1; }
tail -n +2 all.tsv | cut -f5 | awk '$1 > 10 { exit 1 }' || { echo "a row lies beyond 10 km"; exit 1; }

"$orvtool" nearby-report --placedb "$placedb" --atlas f.orvl --no-genealogy --units km 51.5074 -0.1278 10 > places.tsv
[ "$(awk -F'\t' 'NR > 1 && ($2 != "" || $3 != "")' places.tsv | wc -l)" -eq 0 ] || { echo "events without genealogy"; exit 1; }
[ "$(wc -l < places.tsv)" -eq $(( $(wc -l < all.tsv) - events )) ] || { echo "the places differ"; exit 1; }

for bad in "--atlas f.orvl --genealogy $gedcom 51.5 -0.1 10" "51.5 -0.1 0" "91 -0.1 10" "--atlas missing.orvl 51.5 -0.1 10"; do
  # shellcheck disable=SC2086
  if "$orvtool" nearby-report --placedb "$placedb" $bad > /dev/null 2> err.txt; then
    echo "accepted: $bad"; exit 1
  fi
  [ -s err.txt ] || { echo "no message for: $bad"; exit 1; }
done
echo "nearby report agrees"
