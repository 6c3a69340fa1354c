#!/usr/bin/env bash
# An atlas made from a genealogy file, described, and opened and saved twice: the archive holds
# exactly the four members without folders, the second and third files hold byte-identical
# members, and all three give the same counts. An atlas whose genealogy is damaged is reported and
# ends every command with a failure (no KML is written of what is left), and a save that fails
# says why. Skipped (77) when the gazetteer was not built.
# Usage: atlas_files.sh ORVTOOL GEDCOM PLACEDB WORKDIR
set -euo pipefail
orvtool=$1 gedcom=$2 placedb=$3 work=$4
[ -f "$placedb" ] || { echo "PlaceDB.dat not built; run scripts/build-data.sh"; exit 77; }
rm -rf "$work" && mkdir -p "$work" && cd "$work"

"$orvtool" atlas-new --genealogy "$gedcom" --placedb "$placedb" --out f.orvl
"$orvtool" atlas-info f.orvl > f.info
members=$(grep '^member ' f.info | cut -d' ' -f2 | tr '\n' ' ')
[ "$members" = "Config.xml GenDB.xml MapItems.xml Globe.xml " ] || { echo "members: $members"; exit 1; }
grep -q '^import_type Genealogy$' f.info || { echo "no import record"; cat f.info; exit 1; }
grep -q '^marker_sets 1$' f.info || { echo "no marker set"; cat f.info; exit 1; }
grep -Eq '^geocoded_places [1-9]' f.info || { echo "nothing geocoded"; cat f.info; exit 1; }

"$orvtool" atlas-roundtrip f.orvl g.orvl > /dev/null
"$orvtool" atlas-roundtrip g.orvl h.orvl > /dev/null
counts() { "$orvtool" atlas-info "$1" | grep -Ev '^(member|import_date) '; }
for file in g.orvl h.orvl; do
  diff <(counts f.orvl) <(counts "$file") || { echo "$file differs from f.orvl"; exit 1; }
done
mkdir g h
(cd g && cmake -E tar xf ../g.orvl) && (cd h && cmake -E tar xf ../h.orvl)
for member in Config.xml GenDB.xml MapItems.xml Globe.xml; do
  cmp "g/$member" "h/$member" || { echo "$member differs"; exit 1; }
done

# The genealogy damaged, the other members as they were.
mkdir d && cp g/*.xml d/ && printf '<root><individuals><indiv' > d/GenDB.xml
(cd d && cmake -E tar cf ../d.orvl --format=zip Config.xml GenDB.xml MapItems.xml Globe.xml)
for command in "atlas-info d.orvl" "kml d.orvl d.kml" "atlas-roundtrip d.orvl e.orvl"; do
  status=0
  "$orvtool" $command > out.txt 2> err.txt || status=$?
  [ "$status" = 1 ] && grep -q ': GenDB.xml: ' err.txt || { echo "$command: exit $status, $(cat err.txt)"; exit 1; }
done
[ ! -e d.kml ] && [ ! -e e.orvl ] || { echo "a file was written of a damaged atlas"; exit 1; }

status=0
"$orvtool" atlas-roundtrip f.orvl missing/x.orvl > /dev/null 2> err.txt || status=$?
[ "$status" = 1 ] && grep -qF "Unable to open missing/x.orvl (Cannot write missing/x.orvl: No such file or directory)" err.txt ||
  { echo "a save into a missing folder: exit $status, $(cat err.txt)"; exit 1; }
echo "atlas files agree"
