#!/usr/bin/env bash
# A globe environment written over the shipped map database and loaded again lists every stored
# layer once, read from the database with its objects. Skipped (77) when the map data was not built.
# Usage: layer_tree_sdb.sh ORVTOOL MAPDATA WORKDIR
set -euo pipefail
orvtool=$1 mapdata=$2 work=$3
[ -f "$mapdata" ] || { echo "MapData.sdb not built; run scripts/build-data.sh"; exit 77; }
rm -rf "$work" && mkdir -p "$work" && cd "$work"
cp "$mapdata" MapData.sdb

"$orvtool" layer-tree --sdb MapData.sdb --save globe.xml > tree.txt 2> errors.txt
[ ! -s errors.txt ] || { echo "errors:"; cat errors.txt; exit 1; }
stored=$("$orvtool" sdb-layers MapData.sdb | grep -c .)
listed=$(grep -c '^layer .* source TGSDBObjectSource objects [1-9]' tree.txt || true)
[ "$listed" -eq "$stored" ] || { echo "$listed of $stored stored layers listed with objects"; cat tree.txt; exit 1; }
[ "$(grep -c '^layer ' tree.txt)" -eq "$stored" ] || { echo "layers shown twice or extra"; cat tree.txt; exit 1; }
cmp -s "$mapdata" MapData.sdb || { echo "the listing changed the database"; exit 1; }
echo "$listed database layers kept their objects"
