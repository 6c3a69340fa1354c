#!/usr/bin/env bash
# A place whose GEDCOM MAP gives its position stays there: geocoding takes it as given by the
# file and does not search the gazetteer for it, even where a name search would put it
# elsewhere; a place without one is geocoded by its name. Skipped (77) when the gazetteer was
# not built.
# Usage: geocode_file_positions.sh ORVTOOL PLACEDB WORKDIR
set -euo pipefail
orvtool=$1 placedb=$2 work=$3
[ -f "$placedb" ] || { echo "PlaceDB.dat not built; run scripts/build-data.sh"; exit 77; }
rm -rf "$work" && mkdir -p "$work" && cd "$work"
cat > places.gedcom <<'GED'
0 HEAD
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Ann /Given/
1 BIRT
2 DATE 1 JAN 1900
2 PLAC London, England
3 MAP
4 LATI N51.6
4 LONG W0.3
1 DEAT
2 DATE 1 JAN 1970
2 PLAC Paris, France
0 TRLR
GED
"$orvtool" geocode places.gedcom --placedb "$placedb" > outcome.tsv
grep -qxF "$(printf 'file\tLondon, England\tLondon, England\t51.60000, -0.30000')" outcome.tsv ||
  { echo "London is not where the file puts it:"; cat outcome.tsv; exit 1; }
grep -q "$(printf '^gazetteer\tParis, France\t')" outcome.tsv || { echo "Paris was not geocoded:"; cat outcome.tsv; exit 1; }
grep -qx "from the file 1" outcome.tsv || { echo "no count of places from the file:"; cat outcome.tsv; exit 1; }
grep -qx "gazetteer searches 1" outcome.tsv || { echo "London was searched:"; cat outcome.tsv; exit 1; }
echo "the file's position is kept; the other place is geocoded"
