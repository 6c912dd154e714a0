#!/usr/bin/env bash
# modtool drawtext writes a PNG of one line of text in five scripts, twice as large at 192 dpi.
# usage: drawtext_tools_test.sh MODBUILD MODTOOL
set -euo pipefail
modtool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export QT_QPA_PLATFORM=offscreen

# The width and height a PNG's header gives.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

out96=$("$modtool" drawtext "$dir/line96.png" 2>"$dir/err")
[ ! -s "$dir/err" ] || { echo "drawtext wrote on standard error: $(cat "$dir/err")"; exit 1; }
read -r w96 h96 <<<"$(png_size "$dir/line96.png")"
[ "$out96" = "width $w96 height $h96" ] || { echo "drawtext printed '$out96' for a $w96 x $h96 picture"; exit 1; }
[ "$h96" = 24 ] || { echo "a line at 96 dpi is $h96 pixels high"; exit 1; }

out192=$("$modtool" drawtext "$dir/line192.png" --dpi 192)
read -r w192 h192 <<<"$(png_size "$dir/line192.png")"
[ "$out192" = "width $w192 height $h192" ] || { echo "drawtext --dpi 192 printed '$out192'"; exit 1; }
[ "$h192" = 48 ] || { echo "a line at 192 dpi is $h192 pixels high"; exit 1; }
# Twice the font height: about twice as wide.
[ "$((w192 * 10))" -ge "$((w96 * 18))" ] && [ "$((w192 * 10))" -le "$((w96 * 22))" ] ||
  { echo "a line of width $w96 at 96 dpi is $w192 wide at 192"; exit 1; }

status=0
"$modtool" drawtext "$dir/x.png" --dpi 120 2>"$dir/err" || status=$?
[ "$status" = 1 ] && [ "$(cat "$dir/err")" = "modtool: --dpi takes 96 or 192" ] ||
  { echo "--dpi 120: status $status, '$(cat "$dir/err")'"; exit 1; }
status=0
"$modtool" drawtext "$dir/missing/x.png" 2>"$dir/err" || status=$?
[ "$status" = 1 ] && [ "$(cat "$dir/err")" = "modtool: cannot write $dir/missing/x.png" ] ||
  { echo "an unwritable file: status $status, '$(cat "$dir/err")'"; exit 1; }
echo ok
