#!/usr/bin/env bash
# modtool chooser draws the verse chooser over sample modules: the books, chapters and verses of
# the sample Bible and the entries of the sample e-book, 240 x 320 at 96 dpi and 480 x 640 at 192.
# usage: chooser_tools_test.sh MODBUILD MODTOOL
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$(dirname "$modbuild")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
"$top/scripts/sample-library" --build "$build" "$work/root" WEB-zlib ShortBooks >/dev/null
bible='\My Documents\Bible\WEB-zlib.pdb'
book='\My Documents\Bible\ShortBooks.pdb'

chooser() { "$modtool" --root "$work/root" chooser "$@"; }
for dpi in 96 192; do
  out=$(chooser "$bible" --dpi "$dpi" "$work/books$dpi.png")
  grep -qx 'title Select a Book' <<<"$out" || fail "the book list's title: '$(head -1 <<<"$out")'"
  grep -qx 'cell 18 Psa' <<<"$out" || fail "no Psalms at cell 18"
  scale=$((dpi / 96))
  grep -qx "width $((240 * scale)) height $((320 * scale))" <<<"$out" || fail "size at $dpi dpi"
done
out=$(chooser "$bible" --level 1 --book 19 "$work/chapters.png")
grep -qx 'title Select a Chapter - Psa' <<<"$out" || fail "chapters: '$(head -1 <<<"$out")'"
grep -qx 'cell 149 150' <<<"$out" || fail "Psalms has no chapter 150"
out=$(chooser "$bible" --level 2 --book 19 --chapter 119 "$work/verses.png")
grep -qx 'title Select a Verse - Psa 119' <<<"$out" || fail "verses: '$(head -1 <<<"$out")'"
grep -qx 'cell 175 176' <<<"$out" || fail "Psalm 119 has no verse 176"
out=$(chooser "$book" --book 2 "$work/entries.png")
grep -qx 'title The Book of Jonah' <<<"$out" || fail "entries: '$(head -1 <<<"$out")'"
grep -qx 'cell 3 Jonah chapter 4' <<<"$out" || fail "Jonah has no chapter 4 entry"
status=0
chooser "$bible" 2>"$work/err" >/dev/null || status=$?
[ "$status" = 1 ] || fail "no OUT.png: status $status"
status=0
chooser "$bible" --level 3 "$work/none.png" 2>"$work/err" >/dev/null || status=$?
[ "$status" = 1 ] && grep -q "has no table of contents" "$work/err" || fail "level 3 of a Bible: $status"
echo ok
