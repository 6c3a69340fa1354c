#!/usr/bin/env bash
# Until the main window exists, this runs the newest end-to-end demonstration the build has.
set -euo pipefail
build=${1:?usage: demo.sh BUILD_FOLDER}
tool="$build/tools/orvtool/orvtool"
echo "The main window is not built yet: showing the engine's XML round trip instead."
sample=$(mktemp --suffix=.xml)
trap 'rm -f "$sample"' EXIT
cat >"$sample" <<'XML'
<Globe Projection="Spherical"><Layer Name="Countries" Visible="1"><Pen Color="$00FF0000"/></Layer></Globe>
XML
"$tool" version
"$tool" engine-xml "$sample"
