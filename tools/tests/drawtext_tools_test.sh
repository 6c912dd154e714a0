#!/usr/bin/env bash
# modtool drawtext writes a PNG of one line of text in five scripts, twice as large at 192 dpi.
# usage: drawtext_tools_test.sh MODBUILD MODTOOL
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh"
export QT_QPA_PLATFORM=offscreen

out96=$("$modtool" drawtext "$work/line96.png" 2>"$work/err")
[ ! -s "$work/err" ] || { echo "drawtext wrote on standard error: $(cat "$work/err")"; exit 1; }
read -r w96 h96 <<<"$(png_size "$work/line96.png")"
[ "$out96" = "width $w96 height $h96" ] || { echo "drawtext printed '$out96' for a $w96 x $h96 picture"; exit 1; }
[ "$h96" = 24 ] || { echo "a line at 96 dpi is $h96 pixels high"; exit 1; }

out192=$("$modtool" drawtext "$work/line192.png" --dpi 192)
read -r w192 h192 <<<"$(png_size "$work/line192.png")"
[ "$out192" = "width $w192 height $h192" ] || { echo "drawtext --dpi 192 printed '$out192'"; exit 1; }
[ "$h192" = 48 ] || { echo "a line at 192 dpi is $h192 pixels high"; exit 1; }
# Twice the font height: about twice as wide.
[ "$((w192 * 10))" -ge "$((w96 * 18))" ] && [ "$((w192 * 10))" -le "$((w96 * 22))" ] ||
  { echo "a line of width $w96 at 96 dpi is $w192 wide at 192"; exit 1; }

status=0
"$modtool" drawtext "$work/x.png" --dpi 120 2>"$work/err" || status=$?
[ "$status" = 1 ] && [ "$(cat "$work/err")" = "modtool: --dpi takes 96 or 192" ] ||
  { echo "--dpi 120: status $status, '$(cat "$work/err")'"; exit 1; }
status=0
"$modtool" drawtext "$work/missing/x.png" 2>"$work/err" || status=$?
[ "$status" = 1 ] && [ "$(cat "$work/err")" = "modtool: cannot write $work/missing/x.png" ] ||
  { echo "an unwritable file: status $status, '$(cat "$work/err")'"; exit 1; }
echo ok
