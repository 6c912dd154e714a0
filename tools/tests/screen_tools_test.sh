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

# A commentary pane that follows the Bible's pane comes to its verse on a verse step: stepped
# forward and back, the screen is the one whose commentary was saved at that verse.
follow=$work/follow
mkdir -p "$follow/My Documents/Bible"
printf 'Genesis\t1\t1\tIn the beginning.\nJohn\t1\t1\tIn the beginning was the Word.\nJohn\t1\t2\tThe same was in the beginning with God.\n' >"$work/bible.tsv"
printf 'Genesis\t1\t1\tOn the creation.\nJohn\t1\t1\tOn the Word.\n' >"$work/notes.tsv"
"$modbuild" bible --out "$follow/My Documents/Bible/Both.pdb" --in "$work/bible.tsv" --name "" >/dev/null
"$modbuild" bible --out "$follow/My Documents/Bible/Notes_Commentary.pdb" --in "$work/notes.tsv" \
  --creator KJV3 --name "Notes" >/dev/null
follow_settings() {
  printf '%s\r\n' 'set  CurrentFileName1 Both.pdb' 'set  CurrentFileName2 Notes_Commentary.pdb' \
    'DeskTop  CurrentVisibleWindows 2' 'DeskTop  MaxVisibleWindows 2' 'DeskTop  Win1Reference John 1:1' \
    'DeskTop  Win1VerseLockLead 1' 'DeskTop  Win2VerseLockFoll 1' "DeskTop  Win2Reference $1" \
    >"$follow/Kelvor+.ini"
}
printf 'scroll verse 1\nscroll verse -1\n' >"$work/steps.txt"
follow_settings "Gen 1:1"
"$modtool" --root "$follow" screen "$work/apart.png" >/dev/null
"$modtool" --root "$follow" screen --commands "$work/steps.txt" "$work/followed.png" >/dev/null
follow_settings "John 1:1"
"$modtool" --root "$follow" screen "$work/together.png" >/dev/null
! cmp -s "$work/apart.png" "$work/together.png" || fail "the commentary looks the same at two verses"
cmp -s "$work/followed.png" "$work/together.png" || fail "the commentary did not follow the Bible"

"$modtool" screen --help | grep -q -- "--commands FILE" || fail "--help"
status=0
"$modtool" --root "$root" screen --commands "$work/missing.txt" "$work/x.png" 2>"$work/err" || status=$?
[ "$status" = 1 ] && [ "$(cat "$work/err")" = "modtool: cannot read $work/missing.txt" ] ||
  fail "a missing command file: status $status, '$(cat "$work/err")'"
status=0
"$modtool" --root "$root" screen --size 20x20 "$work/x.png" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "--size 20x20: status $status"
echo ok
