#!/usr/bin/env bash
# orvtool publish --atlas: an atlas made from a genealogy file is published with its own marker
# sets (the legend names them) and saved as a Publisher map; an atlas that cannot be read is
# reported and nothing is written; --atlas goes without --mapitems and --genealogy. Skipped (77)
# when the gazetteer was not built.
# Usage: publish_atlas.sh ORVTOOL GEDCOM PLACEDB WORKDIR
set -euo pipefail
orvtool=$1 gedcom=$2 placedb=$3 work=$4
[ -f "$placedb" ] || { echo "PlaceDB.dat not built; run scripts/build-data.sh"; exit 77; }
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "publish_atlas.sh: $*" >&2; exit 1; }

"$orvtool" atlas-new --genealogy "$gedcom" --placedb "$placedb" --out f.orvl > /dev/null
said=$("$orvtool" publish --atlas f.orvl --title "The Family" --paper Letter --out f.orvm)
[ "$said" = "page 279.4 x 215.9 mm, map 1170 x 1057 px, 3 shapes" ] || fail "publish says: $said"
"$orvtool" publisher-info f.orvm > f.info
grep -q 'TdtpBitmapShape .* picture=1170x1057' f.info || fail "no map picture: $(cat f.info)"
grep -q 'text=" The Family "' f.info || fail "no title: $(cat f.info)"
grep -q 'TdtpMemoShape .*text="All People "' f.info || fail "the legend does not name the atlas's marker set: $(cat f.info)"

# The genealogy damaged: reported, and no page is written.
mkdir d && (cd d && cmake -E tar xf ../f.orvl) && printf '<root><individuals><indiv' > d/GenDB.xml
(cd d && cmake -E tar cf ../d.orvl --format=zip Config.xml GenDB.xml MapItems.xml Globe.xml)
status=0
"$orvtool" publish --atlas d.orvl --out d.orvm > out.txt 2> err.txt || status=$?
[ "$status" = 1 ] && grep -q ': GenDB.xml: ' err.txt || fail "a damaged atlas: exit $status, $(cat err.txt)"
[ ! -e d.orvm ] || fail "a page was written of a damaged atlas"

status=0
"$orvtool" publish --atlas f.orvl --mapitems MapItems.xml --out g.orvm > out.txt 2> err.txt || status=$?
[ "$status" = 2 ] && grep -q -- '--atlas holds its own genealogy and marker sets' err.txt ||
  fail "--atlas with --mapitems: exit $status, $(cat err.txt)"
echo "an atlas publishes with its own marker sets"
