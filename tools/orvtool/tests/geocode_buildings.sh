#!/usr/bin/env bash
# Geocoding a genealogy whose places name hospitals, squares, churches and palaces, and US towns
# with their counties: the rule places each where it is, or leaves it for Match Places; it never
# puts a building on a town that is only named like it (at most 30 km off). Skipped (77) when the
# gazetteer was not built.
# Usage: geocode_buildings.sh ORVTOOL PLACEDB WORKDIR
set -euo pipefail
orvtool=$1 placedb=$2 work=$3
[ -f "$placedb" ] || { echo "PlaceDB.dat not built; run scripts/build-data.sh"; exit 77; }
rm -rf "$work" && mkdir -p "$work" && cd "$work"

# text | where it is | must be found (yes) or may be left for the user (no)
cases=(
  "St. Marys Hosp., Paddington, England|51.517|-0.176|no"
  "Portland Hosp.,, England|51.522|-0.145|no"
  "3 Belgrave Sq.,, England|51.499|-0.153|no"
  "Barnwell Church,, England|52.450|-0.450|no"
  "Belgian Suite, Buckingham, Palace, England|51.501|-0.142|no"
  "Kensington, Palace, London, England|51.505|-0.188|yes"
  "San Francisco, San Francisco Co., CA|37.775|-122.419|yes"
  "San Francisco, San Francisco, CA|37.775|-122.419|yes"
  "San Francisco, San Francisco County, California, USA|37.775|-122.419|yes"
  "San Francisco, CA, USA|37.775|-122.419|yes"
)
{
  printf '0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n'
  for i in "${!cases[@]}"; do
    printf '0 @I%d@ INDI\n1 NAME Person /Number%d/\n1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC %s\n' "$i" "$i" "${cases[$i]%%|*}"
  done
  printf '0 TRLR\n'
} > places.ged
"$orvtool" geocode places.ged --placedb "$placedb" > outcome.tsv

for entry in "${cases[@]}"; do
  IFS='|' read -r text latitude longitude found <<< "$entry"
  line=$(awk -F'\t' -v text="$text" '$2 == text' outcome.tsv)
  [ -n "$line" ] || { echo "not geocoded: $text"; cat outcome.tsv; exit 1; }
  outcome=$(cut -f1 <<< "$line")
  if [ "$outcome" = unmatched ] && [ "$found" = no ]; then
    continue
  fi
  [ "$outcome" = gazetteer ] || { echo "not found: $line"; exit 1; }
  limit=30
  [ "$found" = yes ] && limit=10
  cut -f4 <<< "$line" | awk -F', ' -v la="$latitude" -v lo="$longitude" -v limit="$limit" '{
    r = 3.14159265358979 / 180
    d = 2 * 6371 * atan2(sqrt((sin(($1 - la) * r / 2))^2 + cos($1 * r) * cos(la * r) * (sin(($2 - lo) * r / 2))^2), 1)
    if (d > limit) { exit 1 } }' || { echo "more than $limit km off: $line"; exit 1; }
done
echo "every place is where it is, or left for the user"
