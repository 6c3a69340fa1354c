#!/usr/bin/env bash
# Drives the Publisher's real windows offscreen (the publisher flow test: Publish Map with a
# title on Letter landscape, a speech bubble, shadows on every shape, Save As, reopening through
# Open Recent, PDF and PNG export) and reads what they wrote with independent readers: poppler for
# the PDF (page size, each word once in its text, the title centred in its band, the legend's
# titles in their band and order, the one embedded picture, the legend symbols' colours) and
# ImageMagick for the PNG.
# With ORVTOOL set, `orvtool publish` publishes the same marker sets and its page is checked too.
# Usage: [ORVTOOL=PATH/TO/orvtool] check-publisher.sh PATH/TO/orvane_publisher_qt_tests [FOLDER]
# Prints the folder that holds the files and the grabs.
set -euo pipefail
tests=${1:?usage: check-publisher.sh PUBLISHER_QT_TESTS [FOLDER]}
folder=${2:-$(dirname "$tests")/publisher-check}
fail() { echo "check-publisher: $*" >&2; exit 1; }
near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !((a - b) <= d && (b - a) <= d) }'; }
pt() { awk -v mm="$1" 'BEGIN { printf "%.3f", mm * 72 / 25.4 }'; }

mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
ORVANE_PUBLISHER_CHECK_DIR="$folder" QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
  "$tests" --gtest_filter='PublisherFlow.*' >"$folder/flow.log" 2>&1 || { cat "$folder/flow.log" >&2; fail "the flow test failed"; }
pdf="$folder/lee-family.pdf"
png="$folder/lee-family.png"
[ -s "$pdf" ] && [ -s "$png" ] && [ -s "$folder/legend.txt" ] || fail "the flow wrote no PDF, PNG or legend list"

# Letter landscape: 279.4 x 215.9 mm = 792 x 612 points.
read -r width height < <(pdfinfo "$pdf" | awk '/^Page size:/ { print $3, $5 }')
near "$width" 792 0.01 && near "$height" 612 0.01 || fail "PDF page is $width x $height pt"

# The title's shadow adds no text: each word of the page is found once.
doubled=$(pdftotext "$pdf" - | tr -s ' \t\f' '\n\n\n' | sed '/^$/d' | sort | uniq -d)
[ -z "$doubled" ] || fail "the PDF's text holds these words more than once: $(tr '\n' ' ' <<<"$doubled")"
for word in The Lee Family; do
  pdftotext "$pdf" - | grep -qw "$word" || fail "pdftotext finds no word $word"
done

# The title is centred in its band, which spans the margins: 12.7 .. 266.7 mm.
bbox=$(pdftotext -bbox "$pdf" -)
words() { grep -E "<word [^>]*>$1</word>" <<<"$bbox" | head -n1; }
attr() { sed -E "s/.* $1=\"([0-9.]+)\".*/\\1/" <<<"$2"; }
first=$(words The); last=$(words Family)
[ -n "$first" ] && [ -n "$last" ] || fail "pdftotext finds no title"
left=$(attr xMin "$first"); right=$(attr xMax "$last")
middle=$(awk -v a="$left" -v b="$right" 'BEGIN { print (a + b) / 2 }')
near "$middle" "$(pt 139.7)" 4 || fail "the title's middle is at $middle pt, not the band's $(pt 139.7) pt"
title_bottom=$(attr yMax "$first")

# Each legend title lies inside the legend band (12.7 .. 63.5 mm across, below the title) and
# the titles come in list order, top to bottom.
previous=0
while read -r x y colour name; do
  line=$(words "$name")
  [ -n "$line" ] || fail "pdftotext finds no legend title $name"
  xmin=$(attr xMin "$line"); xmax=$(attr xMax "$line"); ymin=$(attr yMin "$line")
  awk -v a="$xmin" -v b="$xmax" -v l="$(pt 12.7)" -v r="$(pt 63.5)" 'BEGIN { exit !(a >= l && b <= r) }' \
    || fail "legend title $name spans $xmin .. $xmax pt, outside the band"
  awk -v y="$ymin" -v p="$previous" -v t="$title_bottom" 'BEGIN { exit !(y > p && y > t) }' \
    || fail "legend title $name at y=$ymin pt is out of order"
  previous=$ymin
done <"$folder/legend.txt"

# Only the map is embedded, at its own pixels (1170 wide at 150 dpi; the title's band takes its
# height from the map's 1125, leaving 1057).
read -r mapwidth mapheight <"$folder/map-size.txt"
[ "$mapwidth" = 1170 ] && [ "$mapheight" = 1057 ] || fail "the map picture is $mapwidth x $mapheight"
images=$(pdfimages -list "$pdf" | tail -n +3)
[ "$(wc -l <<<"$images")" -eq 1 ] || fail "pdfimages lists: $images"
read -r _ _ type iwidth iheight _ <<<"$images"
[ "$type" = image ] && [ "$iwidth" = "$mapwidth" ] && [ "$iheight" = "$mapheight" ] || fail "embedded picture: $images"

# Rendered at 150 dpi, each legend symbol shows its colour at its place.
pdftoppm -r 150 -png -singlefile "$pdf" "$folder/rendered"
while read -r x y colour name; do
  px=$(awk -v mm="$x" 'BEGIN { printf "%d", mm * 150 / 25.4 }')
  py=$(awk -v mm="$y" 'BEGIN { printf "%d", mm * 150 / 25.4 }')
  pixel=$(convert "$folder/rendered.png" -format '%[hex:p{'"$px,$py"'}]' info:)
  [ "${pixel:0:6}" = "${colour^^}" ] || fail "legend symbol $name at ($px, $py) px is #$pixel, not #$colour"
done <"$folder/legend.txt"

size=$(identify -ping -format '%wx%h' "$png")
[ "$size" = 5588x4318 ] || fail "the PNG is $size"

if [ -n "${ORVTOOL:-}" ]; then
  said=$("$ORVTOOL" publish --mapitems "$folder/MapItems.xml" --title "The Lee Family" --paper Letter \
    --out "$folder/orvtool-published.orvm")
  [ "$said" = "page 279.4 x 215.9 mm, map 1170 x 1057 px, 3 shapes" ] || fail "orvtool publish says: $said"
  "$ORVTOOL" publisher-export "$folder/orvtool-published.orvm" --out "$folder/orvtool-published.pdf"
  images=$(pdfimages -list "$folder/orvtool-published.pdf" | tail -n +3)
  read -r _ _ type iwidth iheight _ <<<"$images"
  [ "$iwidth" = 1170 ] && [ "$iheight" = 1057 ] || fail "orvtool's page embeds: $images"
fi
echo "check-publisher: the published page reads back right; files and grabs in $folder"
