#!/usr/bin/env bash
# modbuild map makes the sample atlas and small maps; modtool map draws their views to PNG and
# prints the places it marks, the width of the view and what a search finds.
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh" "$@"
top=$(cd "$(dirname "$0")/../.." && pwd)
export QT_QPA_PLATFORM=offscreen
# same WHAT EXPECTED ACTUAL
same() {
  [ "$2" = "$3" ] || fail "$1: got '$3', expected '$2'"
}
# The width and height a PNG's header gives.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

atlas=$work/BibleAtlas.pdb
"$modbuild" map --in "$top/samples/atlas/bible_atlas.txt" --out "$atlas"

# The whole map at the default size: the 30 markers of the automatic rules, most important first.
whole=$("$modtool" map "$atlas" "$work/whole.png")
same "whole size" "240 320" "$(png_size "$work/whole.png")"
same "whole markers" 30 "$(grep -c '^place ' <<<"$whole")"
same "whole first" "place Jerusalem" "$(head -1 <<<"$whole")"
same "whole width" "width  413 mi" "$(tail -1 <<<"$whole")"

# Zoomed on Jerusalem, 30 miles wide, at both screen sizes.
jerusalem=$("$modtool" map "$atlas" --view 31.78,35.23,30 "$work/jerusalem.png")
same "Jerusalem width" "width  30 mi" "$(tail -1 <<<"$jerusalem")"
grep -qx 'place Bethlehem' <<<"$jerusalem" || fail "no Bethlehem near Jerusalem: $jerusalem"
grep -qx 'place Damascus' <<<"$jerusalem" && fail "Damascus is not 15 miles from Jerusalem"
large=$("$modtool" map "$atlas" --view 31.78,35.23,30 --size 480x640 --dpi 192 "$work/large.png")
same "192 dpi size" "480 640" "$(png_size "$work/large.png")"
same "192 dpi places" "$(grep '^place' <<<"$jerusalem")" "$(grep '^place' <<<"$large")"

# A search: the count of names holding the text, the name found, and the view it goes to.
found=$("$modtool" map "$atlas" --view 32.8,35.5,60 "$work/found.png" --find jerusalem)
same "find count" "1 matches" "$(sed -n 1p <<<"$found")"
same "find name" "found Jerusalem" "$(sed -n 2p <<<"$found")"
same "find marks" "place Jerusalem" "$(sed -n 3p <<<"$found")"
lake=$("$modtool" map "$atlas" "$work/lake.png" --find "SEA")
same "lake count" "4 matches" "$(sed -n 1p <<<"$lake")"
same "lake name" "found Sea of Galilee" "$(sed -n 2p <<<"$lake")"
same "nothing" "0 matches
not found" "$("$modtool" map "$atlas" "$work/none.png" --find Nineveh | head -2)"

# Bad input: a description with a point outside its box, a view off the map, a file that is no
# map, a size out of range.
printf 'box 34 30 29 37\nshape line river 0 1 0\n35 31\n' >"$work/bad.txt"
status=0
"$modbuild" map --in "$work/bad.txt" --out "$work/bad.pdb" 2>"$work/err" || status=$?
same "bad description" "1 modbuild: $work/bad.txt: shape 1: a point outside the box" \
  "$status $(cat "$work/err")"
printf 'box 34 30 29 37\nshape blob river 0 1 0\n' >"$work/bad2.txt"
status=0
"$modbuild" map --in "$work/bad2.txt" --out "$work/bad.pdb" 2>"$work/err" || status=$?
same "bad shape line" "1 modbuild: $work/bad2.txt: line 2: shape is fill|polygon|line KIND LAYER IMPORTANCE HINT [LABEL]" \
  "$status $(cat "$work/err")"
status=0
"$modtool" map "$atlas" --view 40,35,10 "$work/x.png" 2>"$work/err" || status=$?
same "view off the map" "1 modtool: --view: the position lies outside the map" "$status $(cat "$work/err")"
"$modbuild" module --out "$work/text.pdb"
status=0
"$modtool" map "$work/text.pdb" "$work/x.png" 2>"$work/err" || status=$?
same "no map" "1 modtool: cannot open $work/text.pdb as a map module" "$status $(cat "$work/err")"
status=0
"$modtool" map "$atlas" --size 8x8 "$work/x.png" 2>"$work/err" || status=$?
same "size" "1 modtool: --size takes WxH, each 16 to 4000" "$status $(cat "$work/err")"
echo ok
