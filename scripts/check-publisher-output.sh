#!/usr/bin/env bash
# Exports the publisher sample with orvtool and checks the files with independent readers:
# poppler for the PDF (page size, text position, each word once, embedded pictures, rendering) and ImageMagick
# and file(1) for the images.
# Usage: check-publisher-output.sh PATH/TO/orvtool
set -euo pipefail
orvtool=${1:?usage: check-publisher-output.sh ORVTOOL}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-publisher-output: $*" >&2; exit 1; }
near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !((a - b) <= d && (b - a) <= d) }'; }

"$orvtool" publisher-sample --out "$work/sample.orvm"
"$orvtool" publisher-export "$work/sample.orvm" --out "$work/sample.pdf"

# The page is 297 x 210 mm: 841.89 x 595.28 points exactly, not rounded to whole millimetres.
read -r width height < <(pdfinfo "$work/sample.pdf" | awk '/^Page size:/ { print $3, $5 }')
near "$width" 841.89 0.01 && near "$height" 595.28 0.01 || fail "PDF page is $width x $height pt"

# The text "Orvane Publisher" stands in its box at (20, 130) mm = (56.7, 368.5) pt.
line=$(pdftotext -bbox "$work/sample.pdf" - | grep '>Orvane<' | head -n1)
[ -n "$line" ] || fail "pdftotext finds no text 'Orvane'"
xmin=$(sed -E 's/.*xMin="([0-9.]+)".*/\1/' <<<"$line")
ymin=$(sed -E 's/.*yMin="([0-9.]+)".*/\1/' <<<"$line")
near "$xmin" 57 4 || fail "text starts at x=$xmin pt"
{ awk -v y="$ymin" 'BEGIN { exit !(y >= 366 && y <= 400) }'; } || fail "text top at y=$ymin pt"

# The memo's shadow adds no text: its words are found once.
count=$(pdftotext "$work/sample.pdf" - | grep -o 'wrap at its width' | wc -l)
[ "$count" -eq 1 ] || fail "pdftotext finds the shadowed memo's words $count times"

# Only the sample's opaque picture is embedded, at its own 64 x 48 pixels, without a mask.
images=$(pdfimages -list "$work/sample.pdf" | tail -n +3)
[ "$(wc -l <<<"$images")" -eq 1 ] || fail "pdfimages lists: $images"
read -r _ _ type iwidth iheight _ <<<"$images"
[ "$type" = image ] && [ "$iwidth" = 64 ] && [ "$iheight" = 48 ] || fail "embedded picture: $images"

# Rendered at 150 dpi, the red rectangle (20, 20, 60, 40) mm is red at its middle (50, 40) mm.
pdftoppm -r 150 -png -singlefile "$work/sample.pdf" "$work/rendered"
pixel=$(convert "$work/rendered.png" -format '%[pixel:p{295,236}]' info:)
case "$pixel" in srgb\(255,0,0\)|red) ;; *) fail "pixel at the red rectangle is $pixel" ;; esac
pixel=$(convert "$work/rendered.png" -format '%[pixel:p{100,100}]' info:)
case "$pixel" in srgb\(255,255,255\)|white) ;; *) fail "pixel beside the red rectangle is $pixel" ;; esac

for kind in png:PNG jpg:JPEG gif:GIF bmp:'PC bitmap'; do
  extension=${kind%%:*}
  name=${kind#*:}
  "$orvtool" publisher-export "$work/sample.orvm" --out "$work/sample.$extension"
  size=$(identify -ping -format '%wx%h' "$work/sample.$extension")
  [ "$size" = 5940x4200 ] || fail "$extension image is $size"
  file -b "$work/sample.$extension" | grep -q "^$name" || fail "file(1) says $(file -b "$work/sample.$extension")"
done
echo "check-publisher-output: PDF and images are right"
