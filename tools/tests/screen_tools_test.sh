#!/usr/bin/env bash
# modtool screen starts the reader engine headless on a device root and writes its whole screen:
# 240 x 320 at 96 dpi, 480 x 640 at 192, or the size asked for; the panes show the modules the
# settings file names, and the lines of a command file change the screen.
# usage: screen_tools_test.sh MODBUILD MODTOOL
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh"
export QT_QPA_PLATFORM=offscreen

root=$work/root
mkdir -p "$root/My Documents/Bible" "$work/empty"
printf 'John\t1\t1\tIn the beginning was the Word.\nJohn\t1\t2\tThe same was in the beginning with God.\n' >"$work/john.tsv"
"$modbuild" bible --out "$root/My Documents/Bible/John.pdb" --in "$work/john.tsv" --name "" >/dev/null
printf 'set  CurrentFileName1 John.pdb\r\nDeskTop  Win1Reference John 1:1\r\n' >"$root/Kelvor+.ini"

for dpi in 96 192; do
  out=$("$modtool" --root "$root" screen --dpi "$dpi" "$work/screen$dpi.png" 2>"$work/err")
  [ ! -s "$work/err" ] || fail "screen --dpi $dpi wrote on standard error: $(cat "$work/err")"
  scale=$((dpi / 96))
  [ "$(png_size "$work/screen$dpi.png")" = "$((240 * scale)) $((320 * scale))" ] ||
    fail "a screen at $dpi dpi is $(png_size "$work/screen$dpi.png")"
  [ "$out" = "width $((240 * scale)) height $((320 * scale))" ] || fail "screen --dpi $dpi printed '$out'"
done
# The same screen each time; an empty library draws another one.
"$modtool" --root "$root" screen "$work/again.png" >/dev/null
cmp -s "$work/again.png" "$work/screen96.png" || fail "the screen is drawn differently each time"
"$modtool" --root "$work/empty" screen "$work/empty.png" >/dev/null
! cmp -s "$work/empty.png" "$work/screen96.png" || fail "the Bible's pane looks like an empty one"

# Command lines run with the user's rights: three panes change the picture.
printf 'DeskTop  MaxVisibleWindows 3\ndo SetNumberWindows 3\n' >"$work/three.txt"
"$modtool" --root "$root" screen --commands "$work/three.txt" "$work/three.png" >/dev/null
! cmp -s "$work/three.png" "$work/screen96.png" || fail "three panes look like one"
# The verse chooser's shortcut opens the drawn chooser over the whole screen.
printf 'do key v\n' >"$work/chooser.txt"
"$modtool" --root "$root" screen --commands "$work/chooser.txt" "$work/chooser.png" >/dev/null
! cmp -s "$work/chooser.png" "$work/screen96.png" || fail "the verse chooser looks like the reading screen"
[ "$("$modtool" --root "$root" screen --size 320x240 "$work/wide.png")" = "width 320 height 240" ] ||
  fail "--size 320x240"

"$modtool" screen --help | grep -q -- "--commands FILE" || fail "--help"
status=0
"$modtool" --root "$root" screen --commands "$work/missing.txt" "$work/x.png" 2>"$work/err" || status=$?
[ "$status" = 1 ] && [ "$(cat "$work/err")" = "modtool: cannot read $work/missing.txt" ] ||
  fail "a missing command file: status $status, '$(cat "$work/err")'"
status=0
"$modtool" --root "$root" screen --size 20x20 "$work/x.png" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "--size 20x20: status $status"
echo ok
