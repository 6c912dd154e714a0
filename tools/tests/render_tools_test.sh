#!/usr/bin/env bash
# modtool render lays pages out and draws them: mark-up given as a file, laid out with the
# fixed-metric renderer so that every box can be worked out by hand, and verse pages of a Bible
# built here, through its content source, decoration and the program's renderer.
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh" "$@"
export QT_QPA_PLATFORM=offscreen

# The width and height a PNG's header gives.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }

# A character is 8 pixels wide and a line 16 high (the main font's 16 halved); the view starts
# 2 pixels in from the window's edge. "b" saves a state (1) at the first line; the blank before
# "you" is kept (after a letter) but not read as its line's text; the break stands at the line's
# start; the link covers the line of "yz".
printf '<b>Hi</b> you<br>x<xs=12>yz</xs>' >"$work/page.txt"
out=$("$modtool" render --markup "$work/page.txt" --metrics fixed --lines "$work/page.png")
expected='lines 5
links 1 kinds 3
pos 0 record 0 offset 0
line 0 0 0 2 2 18 18 3 1 0 2 1 Hi
line 1 0 0 18 2 50 18 9 0 1 4 1 you
line 2 1 0 2 2 2 18 13 0 2 0 1
line 3 0 0 2 18 10 34 17 0 2 1 1 x
line 4 0 0 10 18 26 34 25 0 3 2 1 yz
link 3 4 5 12'
[ "$out" = "$expected" ] || fail "the mark-up page: got '$out'"
[ "$(png_size "$work/page.png")" = "240 320" ] || fail "the window is $(png_size "$work/page.png")"

# At 192 dpi the window, the margin and the fonts double.
out=$("$modtool" render --markup "$work/page.txt" --metrics fixed --lines --dpi 192 "$work/p2.png")
grep -qx 'line 0 0 0 4 4 36 36 3 1 0 2 1 Hi' <<<"$out" || fail "192 dpi: got '$out'"
[ "$(png_size "$work/p2.png")" = "480 640" ] || fail "192 dpi: the window is $(png_size "$work/p2.png")"
out=$("$modtool" render --markup "$work/page.txt" --size 100x50 "$work/p3.png")
[ "$(png_size "$work/p3.png")" = "100 50" ] || fail "--size 100x50: $(png_size "$work/p3.png")"

# Commands inside a page are module text: listed, never run.
printf 'a<cmd>do SeqStart</cmd>b' >"$work/cmd.txt"
out=$("$modtool" render --markup "$work/cmd.txt" "$work/cmd.png")
[ "$out" = "$(printf 'lines 2\nlinks 0 kinds\ncommand do SeqStart')" ] || fail "commands: '$out'"

# Buttons are caption buttons whose captions take the page's metrics: "Next" is 4 characters of
# 6 (its font height 12 halved) and two paddings of 2 wide, so "or" starts 28 + 3 after the pen.
printf 'Tap <button=Next><cmd>go next</cmd></button>or' >"$work/buttons.txt"
out=$("$modtool" render --markup "$work/buttons.txt" --metrics fixed --lines "$work/buttons.png")
grep -qx 'line 1 0 0 65 2 81 18 44 0 1 2 1 or' <<<"$out" || fail "buttons: got '$out'"

# A verse page of a Bible with Strong's numbers: shown, they are links of kind 3 in the text;
# hidden, the words are the links.
printf 'John\t1\t1\tIn the beginning<746> was the Word<3056>.\n' >"$work/john.tsv"
printf 'John\t1\t2\tThe same was in the beginning with God<2316>.\n' >>"$work/john.tsv"
"$modbuild" bible --out "$work/RootWordsKJV.pdb" --in "$work/john.tsv" --main-flags 1 --name ""
out=$("$modtool" render "$work/RootWordsKJV.pdb" "John 1:1" --metrics fixed "$work/john.png")
[ "$(head -2 <<<"$out" | tail -1)" = "links 3 kinds 3" ] || fail "Strong's shown: '$out'"
out=$("$modtool" render "$work/RootWordsKJV.pdb" "John 1:1" --strongs off --lines "$work/j2.png")
grep -q '^links 3 kinds 3$' <<<"$out" || fail "Strong's hidden: '$out'"
grep -q '^pos 1 verse 43.1.2$' <<<"$out" || fail "the second verse's position: '$out'"
grep -q '^link 3 [0-9]* [0-9]* 2316$' <<<"$out" || fail "the link of God: '$out'"

# Failures.
status=0
"$modtool" render --markup "$work/none.txt" "$work/x.png" 2>"$work/err" || status=$?
[ "$status" = 1 ] && [ "$(cat "$work/err")" = "modtool: cannot read $work/none.txt" ] ||
  fail "a missing mark-up file: status $status, '$(cat "$work/err")'"
status=0
"$modtool" render --markup "$work/page.txt" --size 8x8 "$work/x.png" 2>"$work/err" || status=$?
[ "$status" = 1 ] && grep -q -- '--size takes' "$work/err" || fail "--size 8x8: status $status"
status=0
"$modtool" render "$work/RootWordsKJV.pdb" 3:0 "$work/x.png" 2>"$work/err" || status=$?
[ "$status" = 1 ] && grep -q 'is not an e-book' "$work/err" || fail "a record of a Bible: $status"
status=0
"$modtool" render --markup "$work/page.txt" "$work/missing/x.png" 2>"$work/err" || status=$?
[ "$status" = 1 ] && [ "$(cat "$work/err")" = "modtool: cannot write $work/missing/x.png" ] ||
  fail "an unwritable picture: status $status, '$(cat "$work/err")'"

# Scrolling two rows from the top starts the page at "cc"; a drag from "cc" up to "aa" selects
# the lines between, read as one text.
printf 'aa<br>bb<br>cc<br>dd<br>ee' >"$work/rows.txt"
out=$("$modtool" render --markup "$work/rows.txt" --metrics fixed --scroll rows:2 "$work/rows.png")
[ "$(head -1 <<<"$out")" = "top record 0 offset 0 at 12 end" ] || fail "rows:2: '$out'"
out=$("$modtool" render --markup "$work/rows.txt" --metrics fixed --scroll back-rows:1 "$work/rows.png")
[ "$(head -1 <<<"$out")" = "top record 0 offset 0 at 0 end" ] || fail "back-rows:1 at the top: '$out'"
out=$("$modtool" render --markup "$work/rows.txt" --metrics fixed --select 4,40,4,10 "$work/sel.png")
[ "$(head -1 <<<"$out")" = "selection 0 4 aa bb cc" ] || fail "--select: '$out'"
"$modtool" render --markup "$work/rows.txt" --scroll sideways:1 "$work/x.png" 2>/dev/null &&
  fail "--scroll sideways:1 was taken"
"$modtool" render --markup "$work/rows.txt" --select 1,2,3 "$work/x.png" 2>/dev/null &&
  fail "--select with three numbers was taken"
# A picture of 1600 x 1200 in an e-book, shown at a quarter (400 x 300, wider than the view) with
# its controls: zooming in halves the reduction and pans to the middle, panning right moves the
# picture's left edge on, and zooming out at an eighth leaves no zoom-out control to tap. The
# picture's records follow the text's; a first build tells the record its tag names.
"$modbuild" jpeg --out "$work/pic.jpg" --width 1600 --height 1200
picture_book() {
  printf '= 1|One|A picture\nAbove.<br><jpg=%s></jpg>Below.\n' "$1" >"$work/book.txt"
  "$modbuild" ebook --out "$work/Pic.pdb" --in "$work/book.txt" --compression 4 --name Pic \
    --picture "$work/pic.jpg"
}
record=$(picture_book 0 | awk '{print $3}')
[ "$(picture_book "$record")" = "picture record $record" ] || fail "the picture's record moved"
out=$("$modtool" render "$work/Pic.pdb" 1:0 "$work/pic0.png")
grep -qx 'links 4 kinds 22 23 24 25' <<<"$out" || fail "the picture's controls: '$out'"
out=$("$modtool" render "$work/Pic.pdb" 1:0 --picture right "$work/pic1.png")
[ "$(head -1 <<<"$out")" = "picture reduction 4 pan-x 165 pan-y 0 offset 0" ] || fail "right: '$out'"
out=$("$modtool" render "$work/Pic.pdb" 1:0 --picture zoom-in "$work/pic2.png")
[ "$(head -1 <<<"$out")" = "picture reduction 2 pan-x 282 pan-y 0 offset 0" ] || fail "zoom-in: '$out'"
cmp -s "$work/pic0.png" "$work/pic1.png" && fail "panning right drew the same page"
cmp -s "$work/pic0.png" "$work/pic2.png" && fail "zooming in drew the same page"
out=$("$modtool" render "$work/Pic.pdb" 1:0 --picture zoom-out "$work/pic3.png")
grep -q '^picture reduction 8 ' <<<"$out" || fail "zoom-out: '$out'"
"$modtool" render "$work/Pic.pdb" 1:0 --picture zoom-out,zoom-out "$work/x.png" 2>"$work/err" &&
  fail "a second zoom-out at an eighth was taken"
grep -q 'no picture control' "$work/err" || fail "zoom-out at an eighth: '$(cat "$work/err")'"
"$modtool" render "$work/Pic.pdb" 1:0 --picture sideways "$work/x.png" 2>/dev/null &&
  fail "--picture sideways was taken"
echo ok
