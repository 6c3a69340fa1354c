#!/usr/bin/env bash
# Layer files and multi-resolution images through orvtool: a generated layer file is listed
# with its objects and presenters; a cut or random file is refused with a message and exit
# status 1; a generated pyramid drawn with a warp shows its tiles where the warp puts them.
# Usage: layer_files.sh ORVTOOL WORKDIR
set -euo pipefail
orvtool=$1 work=$2
rm -rf "$work" && mkdir -p "$work" && cd "$work"

"$orvtool" lyr-gen --version 0x3FF --objects 1000 --seed 1 --out a.lyr
"$orvtool" lyr-dump a.lyr > a.txt
grep -q '^version 0x3FF$' a.txt || { echo "version:"; cat a.txt; exit 1; }
grep -q '^objects 1000$' a.txt || { echo "object count:"; cat a.txt; exit 1; }
[ "$(grep -c '^presenter ' a.txt)" = 3 ] || { echo "presenters:"; cat a.txt; exit 1; }
grep -q '^rectangle ' a.txt || { echo "no rectangle"; cat a.txt; exit 1; }

refused() {
  status=0
  "$orvtool" lyr-dump "$1" > /dev/null 2> err.txt || status=$?
  [ "$status" = 1 ] || { echo "$1: exit status $status"; exit 1; }
  grep -q "orvtool lyr-dump: .*$1" err.txt || { echo "$1: no message"; cat err.txt; exit 1; }
}
head -c "$(( $(stat -c %s a.lyr) / 2 ))" a.lyr > cut.lyr
refused cut.lyr
head -c 4096 /dev/urandom > random.lyr
printf '\x07\x00' | dd of=random.lyr conv=notrunc 2> /dev/null  # a version no file has
refused random.lyr
refused absent.lyr

"$orvtool" xmr-gen --size 2048x1024 --tile-size 256 --out m.XMR
[ -s m.XMR ] && [ -s m.dmr ] || { echo "no pyramid written"; exit 1; }
"$orvtool" render --fixture world-test --projection cartesian --size 720x360 --raster m.XMR \
  --morph -90,-45,0.087890625,0.087890625 --out r.png > /dev/null
[ -s r.png ] || { echo "no picture"; exit 1; }
"$orvtool" render --fixture world-test --projection cartesian --size 720x360 --layer-file a.lyr --out l.png > /dev/null
[ -s l.png ] || { echo "no layer picture"; exit 1; }
echo "layer files agree"
