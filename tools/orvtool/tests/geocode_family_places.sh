#!/usr/bin/env bash
# Geocoding a genealogy whose places are written as real family histories write them
# (data/family_places.txt): every place the rule takes by itself lies where the place meant lies;
# the namesakes abroad, the sound-alike and the text whose later parts exist nowhere are left for
# the user with the reason printed; an area across the 180-degree meridian lies among its places.
# Prints how many places were taken and how many left. Skipped (77) when the gazetteer was not built.
# Usage: geocode_family_places.sh ORVTOOL PLACEDB WORKDIR
set -euo pipefail
orvtool=$1 placedb=$2 work=$3
places=$(cd "$(dirname "$0")" && pwd)/data/family_places.txt
[ -f "$placedb" ] || { echo "PlaceDB.dat not built; run scripts/build-data.sh"; exit 77; }
rm -rf "$work" && mkdir -p "$work" && cd "$work"

mapfile -t cases < <(grep -v '^#' "$places" | grep -v '^$')
{
  printf '0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n'
  for i in "${!cases[@]}"; do
    printf '0 @I%d@ INDI\n1 NAME Person /Number%d/\n1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC %s\n' "$i" "$i" "${cases[$i]%%|*}"
  done
  printf '0 TRLR\n'
} > places.ged
"$orvtool" geocode places.ged --placedb "$placedb" > outcome.tsv

# Kilometres between the position "LAT, LON" on standard input and the one given.
distance() {
  awk -F', ' -v la="$1" -v lo="$2" '{
    r = 3.14159265358979 / 180
    printf "%.0f\n", 2 * 6371 * atan2(sqrt((sin(($1 - la) * r / 2))^2 + cos($1 * r) * cos(la * r) * (sin(($2 - lo) * r / 2))^2), 1) }'
}

taken=0 left=0 failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r text latitude longitude limit expected <<< "$entry"
  line=$(awk -F'\t' -v text="$text" '$2 == text' outcome.tsv)
  [ -n "$line" ] || { echo "not geocoded: $text"; failures=$((failures + 1)); continue; }
  outcome=$(cut -f1 <<< "$line")
  case $outcome in
    gazetteer)
      taken=$((taken + 1))
      km=$(cut -f4 <<< "$line" | distance "$latitude" "$longitude")
      if [ "$km" -gt "$limit" ]; then
        echo "taken $km km off (more than $limit): $line"; failures=$((failures + 1))
      fi
      if [ "${expected%%:*}" = left ]; then
        echo "taken, not left for the user: $line"; failures=$((failures + 1))
      fi ;;
    unmatched)
      left=$((left + 1))
      if [ "$expected" = taken ]; then
        echo "left for the user, not taken: $line"; failures=$((failures + 1))
      elif [[ $expected == left:* ]] && [ "$(cut -f3 <<< "$line")" != "${expected#left:}" ]; then
        echo "left for the user, but not because of ${expected#left:}: $line"; failures=$((failures + 1))
      fi ;;
    *) echo "unexpected outcome: $line"; failures=$((failures + 1)) ;;
  esac
done
echo "taken by the rule: $taken, left for the user: $left, of ${#cases[@]} places"
[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "every place taken is where it is; the doubtful ones are left for the user"
