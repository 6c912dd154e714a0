#!/usr/bin/env bash
# modtool drawcontrols writes a PNG of the tab bar, a scroll view, a drawn scroll bar, the media
# bar and the tool bar: 240 x 320 at 96 dpi, 480 x 640 at 192, the same each time.
# usage: drawcontrols_tools_test.sh MODBUILD MODTOOL
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh"
export QT_QPA_PLATFORM=offscreen

for dpi in 96 192; do
  out=$("$modtool" drawcontrols "$work/controls$dpi.png" --dpi "$dpi" 2>"$work/err")
  [ ! -s "$work/err" ] || { echo "drawcontrols --dpi $dpi wrote on standard error: $(cat "$work/err")"; exit 1; }
  read -r w h <<<"$(png_size "$work/controls$dpi.png")"
  scale=$((dpi / 96))
  [ "$w $h" = "$((240 * scale)) $((320 * scale))" ] || { echo "the controls at $dpi dpi are $w x $h"; exit 1; }
  [ "$out" = "width $w height $h" ] || { echo "drawcontrols --dpi $dpi printed '$out'"; exit 1; }
done
"$modtool" drawcontrols "$work/again.png" >/dev/null
cmp -s "$work/again.png" "$work/controls96.png" || { echo "drawcontrols draws differently each time"; exit 1; }
status=0
"$modtool" drawcontrols 2>"$work/err" || status=$?
[ "$status" = 1 ] && [ "$(cat "$work/err")" = "modtool: drawcontrols takes OUT.png [--dpi 96|192]" ] ||
  { echo "no file: status $status, '$(cat "$work/err")'"; exit 1; }
echo ok
