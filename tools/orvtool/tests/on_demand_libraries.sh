#!/usr/bin/env bash
# orvtool starts without the libraries only some commands call (libzip, libgsf with gobject,
# FreeXL, SQLite, ICU, libmdb with glib, libjpeg): a GEDCOM import runs with broken copies of them
# first in the library path, and the commands that call them load them then and work (a
# spreadsheet written and read back, genealogies written in an Access database, an SQLite
# database and a compound file and imported, JPEG tiles written, an archive refused by libzip's
# own message); a library that cannot be loaded ends the command with a message naming it.
# Usage: on_demand_libraries.sh ORVTOOL GEDCOM WORKDIR
set -euo pipefail
orvtool=$1 gedcom=$2 work=$3
rm -rf "$work" && mkdir -p "$work/broken"
cd "$work"
fail() { echo "$*"; exit 1; }

# The names the system loads them by, from orvtool-qt, which links them at start-up.
names=$(ldd "$(dirname "$orvtool")/orvtool-qt" |
  grep -oE 'lib(zip|gsf-1|gobject-2\.0|freexl|sqlite3|icuuc|icui18n|mdb|glib-2\.0|jpeg)\.so\.[0-9]+' | sort -u)
[ "$(echo "$names" | wc -l)" = 10 ] || fail "orvtool-qt does not name the ten libraries: $names"
for name in $names; do
  ! ldd "$orvtool" | grep -qF "$name" || fail "orvtool loads $name at start-up"
  : > "broken/$name"
done

LD_LIBRARY_PATH=broken "$orvtool" import "$gedcom" --summary > summary.txt 2> /dev/null || fail "import with the libraries broken"
grep -q '^individuals [1-9]' summary.txt || fail "import: $(cat summary.txt)"

printf 'Name\tLat\tLon\nAlpha\t1.5\t2\nBeta\t-3\t4\n' > table.tsv
"$orvtool" export --format xls table.tsv table.xls > /dev/null
"$orvtool" import-rows --format xls table.xls > rows.txt
head -3 rows.txt | diff table.tsv - || fail "the spreadsheet read back differs"

for format in fdb vqtc ftw; do
  "$orvtool" genealogy-gen --format $format --people 30 --seed 1 --out tree.$format > /dev/null
  "$orvtool" import tree.$format --summary | grep -qx 'individuals 30' || fail "the $format tree read back differs"
done
[ "$(head -c 4 tree.ftw | od -An -tx1 | tr -d ' ')" = d0cf11e0 ] || fail "genealogy-gen wrote no compound file"

"$orvtool" xmr-gen --size 300x200 --tile-size 64 --out image.XMR > /dev/null
[ "$(grep -c $'\xff\xd8\xff' image.dmr)" -gt 0 ] || fail "xmr-gen wrote no JPEG tiles"

echo 'not an archive' > junk.orvl
status=0
"$orvtool" atlas-info junk.orvl 2> err.txt || status=$?
[ "$status" = 1 ] && grep -q 'Not a zip archive' err.txt || fail "atlas-info of a junk file: exit $status, $(cat err.txt)"
zip_name=$(echo "$names" | grep '^libzip')
status=0
LD_LIBRARY_PATH=broken "$orvtool" atlas-info junk.orvl 2> err.txt || status=$?
[ "$status" = 1 ] && grep -qF "orvtool: cannot load $zip_name: " err.txt || fail "atlas-info without libzip: exit $status, $(cat err.txt)"
echo "the libraries only some commands call are loaded when they are called"
