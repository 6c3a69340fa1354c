#!/usr/bin/env bash
# The commands that need Qt run in orvtool-qt, beside orvtool: orvtool itself loads no Qt, its help
# lists every command (orvtool-qt's with the same texts), the Qt commands work from any current
# folder and through a link, answer with the same messages and exit codes as orvtool-qt, and an
# orvtool without orvtool-qt beside it refuses only them, with a message naming the missing program.
# Usage: qt_commands.sh ORVTOOL COMMAND_NAMES WORKDIR
set -euo pipefail
orvtool=$1 names=$2 work=$3
qt_program="$(dirname "$orvtool")/orvtool-qt"
rm -rf "$work" && mkdir -p "$work/elsewhere" "$work/home" "$work/linked" "$work/alone"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
fail() { echo "$*"; exit 1; }

if ldd "$orvtool" | grep -i 'libQt'; then fail "orvtool loads Qt"; fi

# Help: every command by name, and orvtool-qt's entries word for word.
"$orvtool" help > "$work/help.txt"
grep '^  [a-z]' "$work/help.txt" | awk '{print $1}' | diff "$names" - || fail "the help's commands differ from $names"
"$qt_program" help > "$work/qt-help.txt"
awk '/^  [a-z]/ && $1 != "version" {getline summary; print $0 "\n" summary}' "$work/qt-help.txt" > "$work/qt-entries.txt"
[ "$(grep -c '^  ' "$work/qt-entries.txt")" -ge 8 ] || fail "orvtool-qt lists too few commands"
while IFS= read -r line; do
  grep -qxF -- "$line" "$work/help.txt" || fail "orvtool's help lacks orvtool-qt's line: $line"
done < "$work/qt-entries.txt"

# From another current folder, by absolute path and through a link in a third folder.
cd "$work/elsewhere"
"$orvtool" render --fixture world-test --projection cartesian --size 72x36 --out map.png > /dev/null
[ "$(head -c 4 map.png | tail -c 3)" = PNG ] || fail "render wrote no PNG from another folder"
ln -s "$orvtool" "$work/linked/orvtool"
"$work/linked/orvtool" publish-layout --paper A4 > linked.txt
"$qt_program" publish-layout --paper A4 > direct.txt
[ -s direct.txt ] && cmp -s linked.txt direct.txt || fail "publish-layout through a link differs"
"$orvtool" settings-dump > settings.txt
grep -q '^DistanceUnits	' settings.txt || fail "settings-dump: $(cat settings.txt)"

# Messages and exit codes as orvtool-qt gives them.
same_answer() {
  local via_orvtool=0 direct=0
  "$orvtool" "$@" > a.out 2> a.err || via_orvtool=$?
  "$qt_program" "$@" > b.out 2> b.err || direct=$?
  [ "$via_orvtool" = "$direct" ] && [ "$direct" != 0 ] || fail "$*: exit $via_orvtool, orvtool-qt $direct"
  cmp -s a.out b.out && cmp -s a.err b.err && [ -s a.err ] || fail "$*: other answers: $(cat a.err b.err)"
}
same_answer render --fixture world-test --projection nowhere --size 72x36 --out x.png
same_answer render-sheet
same_answer publisher-info "$work/absent.orvm"

# Without orvtool-qt: the other commands and the help work, the Qt commands say what is missing.
cp "$orvtool" "$work/alone/orvtool"
cd "$work/alone"
[ "$(./orvtool csv-split 'a,b')" = "$(printf 'a\nb')" ] || fail "csv-split without orvtool-qt"
./orvtool help > help.txt
grep -q '^  render ' help.txt || fail "help without orvtool-qt lacks render"
status=0
./orvtool render --fixture world-test --projection cartesian --size 72x36 --out x.png 2> err.txt || status=$?
[ "$status" = 1 ] || fail "render without orvtool-qt: exit $status"
grep -qF "orvtool render: cannot run $work/alone/orvtool-qt, which holds the commands that need Qt: No such file or directory" err.txt ||
  fail "render without orvtool-qt: $(cat err.txt)"
echo "the Qt commands run through orvtool-qt"
