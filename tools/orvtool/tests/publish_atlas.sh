#!/usr/bin/env bash
# orvtool publish --atlas: an atlas made from a genealogy file is published with its own marker
# sets (the legend names them) in its own view (the one render --atlas draws) and saved as a
# Publisher map; an atlas that cannot be read is reported and nothing is written; --atlas goes
# without --mapitems and --genealogy. Skipped (77) when the gazetteer was not built.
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

# The atlas's own view, as the map window of 1000 x 700 shows it: the page's map picture is what
# render --atlas draws at that size, fitted into the picture about its middle. The set's symbols
# get a colour nothing else has, and the middles of the boxes around them are compared.
sdb=$(dirname "$placedb")/MapData.sdb
base=()
[ -f "$sdb" ] && base=(--sdb "$sdb")
mkdir v && (cd v && cmake -E tar xf ../f.orvl)
sed -i 's#<fill-color>[0-9]*</fill-color>#<fill-color>16711935</fill-color>#' v/MapItems.xml
(cd v && cmake -E tar cf ../v.orvl --format=zip Config.xml GenDB.xml MapItems.xml Globe.xml)
"$orvtool" render "${base[@]}" --atlas v.orvl --size 1000x700 --out drawn.png > /dev/null
"$orvtool" publish "${base[@]}" --atlas v.orvl --paper Letter --map-out published.png --out v.orvm > /dev/null
symbols() { convert "$1" -fill black +opaque '#FF00FF' -format '%@' info: 2>/dev/null; }
awk -v drawn="$(symbols drawn.png)" -v published="$(symbols published.png)" \
    -v size="$(identify -format '%w %h' published.png)" 'BEGIN {
  split(drawn, d, /[x+]/); split(published, p, /[x+]/); split(size, s, / /)
  if (d[1] == 0 || p[1] == 0) { print "no symbols: drawn " drawn ", published " published; exit 1 }
  f = s[1] / 1000 < s[2] / 700 ? s[1] / 1000 : s[2] / 700
  dx = (d[3] + d[1] / 2 - 500) * f + s[1] / 2 - (p[3] + p[1] / 2)
  dy = (d[4] + d[2] / 2 - 350) * f + s[2] / 2 - (p[4] + p[2] / 2)
  if (dx * dx + dy * dy > 9) { print "the page shows another view: drawn " drawn ", published " published; exit 1 }
}' || fail "publish --atlas does not draw the view render --atlas draws"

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
