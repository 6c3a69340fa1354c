#!/usr/bin/env bash
# render --out and publish --out write as every other writer does: into a folder whose name is not
# UTF-8, through a link (which stays one), never over a read-only file, and on a full disk leaving
# the old file whole; the partial file a killed render left goes with the next one once it is old.
# Usage: output_files.sh ORVTOOL WORKDIR
set -euo pipefail
orvtool=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work"
fail() { echo "output_files.sh: $*" >&2; exit 1; }
render() { "$orvtool" render --fixture world-test --projection cartesian "$@"; }
is_png() { [ "$(head -c 4 "$1" | tail -c 3)" = PNG ]; }

# A folder named in Latin-1, as older disks hold them.
odd=$(printf 'Ahn\xe9es')
mkdir "$odd"
render --size 72x36 --out "$odd/map.png" > /dev/null || fail "render into a folder not named in UTF-8"
is_png "$odd/map.png" || fail "render wrote no PNG into a folder not named in UTF-8"
printf '<?xml version="1.0" encoding="windows-1252"?>\n<root><mapitems/></root>\n' > MapItems.xml
"$orvtool" publish --mapitems MapItems.xml --title "The Lees" --out "$odd/page.orvm" > /dev/null ||
  fail "publish into a folder not named in UTF-8"
grep -q '<OrvanePublisherMap' "$odd/page.orvm" || fail "publish wrote no page into a folder not named in UTF-8"
[ "$(ls -A "$odd" | wc -l)" = 2 ] || fail "left beside the files: $(ls -A "$odd")"

# A full disk (a file size limit, its signal ignored so that the write fails): the old picture stays.
render --size 72x36 --out old.png > /dev/null
cp old.png kept.png
status=0
(trap '' XFSZ; ulimit -f 1; render --size 1440x720 --out old.png > /dev/null 2> err.txt) || status=$?
[ "$status" = 1 ] || fail "render on a full disk: exit $status"
grep -q "orvtool render: Cannot write old.png: File too large" err.txt || fail "render on a full disk: $(cat err.txt)"
cmp -s old.png kept.png || fail "render on a full disk cut the old picture"
# publish --map-out and publisher-export on a full disk: the old picture stays whole and the
# message says why.
"$orvtool" publish --mapitems MapItems.xml --title "The Lees" --map-out map.png --out page.orvm > /dev/null
cp map.png kept-map.png
status=0
(trap '' XFSZ; ulimit -f 1; "$orvtool" publish --mapitems MapItems.xml --title "The Lees" --map-out map.png \
   --out page2.orvm > /dev/null 2> err.txt) || status=$?
[ "$status" = 1 ] || fail "publish --map-out on a full disk: exit $status"
grep -q "orvtool publish: Cannot write map.png: File too large" err.txt || fail "publish --map-out on a full disk: $(cat err.txt)"
cmp -s map.png kept-map.png || fail "publish --map-out on a full disk cut the old picture"
for picture in page.png page.pdf; do
  "$orvtool" publisher-export page.orvm --out "$picture" > /dev/null
  cp "$picture" "kept-$picture"
  status=0
  (trap '' XFSZ; ulimit -f 1; "$orvtool" publisher-export page.orvm --out "$picture" > /dev/null 2> err.txt) || status=$?
  [ "$status" = 1 ] || fail "publisher-export to $picture on a full disk: exit $status"
  grep -q "orvtool publisher-export: Cannot write $picture: File too large" err.txt ||
    fail "publisher-export to $picture on a full disk: $(cat err.txt)"
  cmp -s "$picture" "kept-$picture" || fail "publisher-export on a full disk cut the old $picture"
done

# Killed by the limit's signal: the partial file, marked as the program's, stays while it may be a
# save under way (a minute), and goes with the next render of that name after that.
status=0
(ulimit -f 1; render --size 1440x720 --out old.png > /dev/null 2>&1) || status=$?
[ "$status" != 0 ] || fail "render past the file size limit succeeded"
cmp -s old.png kept.png || fail "a killed render cut the old picture"
partial=$(ls -A | grep '^\.old\.png\.orvane-partial-......$') || fail "the killed render left no partial file: $(ls -A)"
render --size 72x36 --out old.png > /dev/null
[ -e "$partial" ] || fail "a render removed a partial file made a moment ago"
touch -d '1 hour ago' "$partial"
render --size 72x36 --out old.png > /dev/null
[ ! -e "$partial" ] || fail "the next render left the partial file: $(ls -A)"

# Through a link the file it names is replaced and the link stays; a read-only picture stays.
mkdir pictures
render --size 72x36 --out pictures/real.png > /dev/null
cp pictures/real.png small.png
ln -s pictures/real.png link.png
render --size 144x72 --out link.png > /dev/null
[ -L link.png ] && is_png pictures/real.png && ! cmp -s pictures/real.png small.png || fail "render through a link"
chmod 0444 pictures/real.png
cp pictures/real.png read-only.png
status=0
render --size 72x36 --out link.png > /dev/null 2> err.txt || status=$?
[ "$status" = 1 ] && grep -q "Cannot write link.png: Permission denied" err.txt || fail "a read-only picture: exit $status, $(cat err.txt)"
cmp -s pictures/real.png read-only.png || fail "a read-only picture was replaced"
echo "render and publish write as every writer does"
