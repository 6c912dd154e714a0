#!/usr/bin/env bash
# modtool drawscreen writes a PNG of a screen of the toolkit's controls: 240 x 320 at 96 dpi,
# 480 x 640 at 192, with the panes' colours, the collapse strip's blue and the tool bar's silver.
# usage: drawscreen_tools_test.sh MODBUILD MODTOOL
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh"
export QT_QPA_PLATFORM=offscreen

for dpi in 96 192; do
  out=$("$modtool" drawscreen "$work/screen$dpi.png" --dpi "$dpi" 2>"$work/err")
  [ ! -s "$work/err" ] || { echo "drawscreen --dpi $dpi wrote on standard error: $(cat "$work/err")"; exit 1; }
  read -r w h <<<"$(png_size "$work/screen$dpi.png")"
  scale=$((dpi / 96))
  [ "$w $h" = "$((240 * scale)) $((320 * scale))" ] || { echo "a screen at $dpi dpi is $w x $h"; exit 1; }
  [ "$out" = "width $w height $h" ] || { echo "drawscreen --dpi $dpi printed '$out'"; exit 1; }
done
# The default is 96 dpi.
[ "$("$modtool" drawscreen "$work/default.png")" = "width 240 height 320" ] ||
  { echo "drawscreen without --dpi is not 240 x 320"; exit 1; }
cmp -s "$work/default.png" "$work/screen96.png" || { echo "drawscreen draws differently each time"; exit 1; }

status=0
"$modtool" drawscreen "$work/x.png" --dpi 120 2>"$work/err" || status=$?
[ "$status" = 1 ] && [ "$(cat "$work/err")" = "modtool: --dpi takes 96 or 192" ] ||
  { echo "--dpi 120: status $status, '$(cat "$work/err")'"; exit 1; }
status=0
"$modtool" drawscreen 2>"$work/err" || status=$?
[ "$status" = 1 ] && [ "$(cat "$work/err")" = "modtool: drawscreen takes OUT.png [--dpi 96|192]" ] ||
  { echo "no file: status $status, '$(cat "$work/err")'"; exit 1; }
status=0
"$modtool" drawscreen "$work/missing/x.png" 2>"$work/err" || status=$?
[ "$status" = 1 ] && [ "$(cat "$work/err")" = "modtool: cannot write $work/missing/x.png" ] ||
  { echo "an unwritable file: status $status, '$(cat "$work/err")'"; exit 1; }
echo ok
