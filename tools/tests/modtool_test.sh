#!/usr/bin/env bash
# modbuild writes databases; modtool prints what the store reads back, line for line.
# usage: modtool_test.sh MODBUILD MODTOOL
set -euo pipefail
modbuild=$1
modtool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# expect OUT ERR STATUS COMMAND...: the command prints OUT on standard output and ERR on standard
# error, and ends with STATUS.
expect() {
  local out=$1 err=$2 status=$3 actual=0
  shift 3
  "$@" >"$dir/expect.out" 2>"$dir/expect.err" || actual=$?
  if [ "$(cat "$dir/expect.out")" != "$out" ] || [ "$(cat "$dir/expect.err")" != "$err" ] ||
     [ "$actual" != "$status" ]; then
    echo "$*: printed '$(cat "$dir/expect.out")', '$(cat "$dir/expect.err")' on standard error, status $actual"
    exit 1
  fi
}

printf 'hello' >"$dir/r0"
: >"$dir/r1"
printf 'world!' >"$dir/r2"
"$modbuild" pdb --out "$dir/Sample.pdb" --type TEXT --creator BIBK "$dir/r0" "$dir/r1" "$dir/r2"

expected='name: Sample
attributes: 0
version: 2
type: TEXT
creator: BIBK
records: 3
record 0 offset 102 size 5 uid 1081049088
record 1 offset 107 size 0 uid 1081049089
record 2 offset 107 size 6 uid 1081049090'
actual=$("$modtool" pdb "$dir/Sample.pdb")
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  exit 1
fi

if "$modbuild" pdb --out "$dir/named.pdb" --type 'abc' --creator BIBK 2>/dev/null; then exit 1; fi
"$modbuild" pdb --out "$dir/named.pdb" --type 'a b ' --creator 'BIBK' --name "My Bible"
"$modtool" pdb "$dir/named.pdb" | grep -qx 'name: My Bible'
"$modtool" pdb "$dir/named.pdb" | grep -qx 'type: a b '
"$modtool" pdb "$dir/named.pdb" | grep -qx 'records: 0'

# Failures: exit status 1 and the program's own message.
if "$modtool" pdb "$dir/r0" 2>"$dir/err"; then exit 1; fi
grep -q '^modtool: cannot open .* as a Palm database$' "$dir/err"
if "$modtool" 2>/dev/null; then exit 1; fi
if "$modtool" nonsense "$dir/Sample.pdb" 2>/dev/null; then exit 1; fi
if "$modbuild" pdb --out "$dir/bad.pdb" --type TEXT --creator BIBK "$dir/missing" 2>"$dir/err"; then exit 1; fi
grep -q '^modbuild: cannot read ' "$dir/err"
if "$modbuild" pdb --out "$dir/nofolder/bad.pdb" --type TEXT --creator BIBK 2>/dev/null; then exit 1; fi
echo ok

# The library of a device root: one line per module, sorted by short name.
root="$dir/root"
mkdir -p "$root/My Documents/Bible" "$root/Storage Card/Extra"
printf 'Extra\r\n' >"$root/Storage Card/BiblePath.ini"
"$modbuild" pdb --out "$root/My Documents/Bible/Zeta.pdb" --type TEXT --creator BIB6 "$dir/r0"
"$modbuild" pdb --out "$root/Storage Card/Extra/alpha.pdb" --type TEXT --creator BIB6 "$dir/r0"
: >"$root/Storage Card/Extra/Talk.wmv"
expected=$(printf '16\talpha\talpha\n4096\tTalk.wmv\tTalk\n16\tZeta\tZeta')
actual=$("$modtool" library "$root")
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  exit 1
fi

# Typed references.
expected='Gen1:5 -> 1 1 5 | Gen 1:5
Judith 2:3 -> 68 2 3 | Jdt 2:3
Gen -> none'
actual=$("$modtool" ref "Gen1:5" "Judith 2:3" "Gen")
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  exit 1
fi

# Morphology codes spelled out (the Hebrew description ends with a blank).
expected='noun:  masculine, singular, nominative
verb:  third, singular, aorist, active, indicative
Verb, qal perfect 3rd Person masculine, singular, 
Article with inseparable prep'
actual=$("$modtool" morph greek "N MSN"; "$modtool" morph greek "V 3SAAI";
         "$modtool" morph hebrew vqp3ms; "$modtool" morph hebrew "Pp+Pa")
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  exit 1
fi
[ "$("$modtool" morph hebrew x)" = "" ]
# An argument that is not UTF-8 (here Windows-1252) is refused, whatever the verb.
expect '' 'modtool: an argument is not UTF-8 text: N\xE9MSN' 1 "$modtool" morph greek $'N\xe9MSN'
expect '' 'modtool: an argument is not UTF-8 text: Gen\xFF' 1 "$modtool" ref 'Gen 1:1' $'Gen\xff'
if "$modtool" morph latin "N MSN" 2>"$dir/err"; then exit 1; fi
grep -q '^modtool: morph takes greek or hebrew and one CODE$' "$dir/err"

# Pictures: modbuild makes a JPEG and a BMP and stores them across records; modtool decodes them
# as the text view does and writes PNGs.
export QT_QPA_PLATFORM=offscreen
"$modbuild" jpeg --out "$dir/photo.jpg" --width 100 --height 60
"$modbuild" bmp --out "$dir/icon.bmp" --width 5 --height 3 --bits 4 --top-down
"$modbuild" pdb --out "$dir/Pictures.pdb" --type TEXT --creator BIBK --record-size 300 \
  "$dir/r0" --picture "$dir/photo.jpg" --picture "$dir/icon.bmp"
last=$("$modtool" pdb "$dir/Pictures.pdb" | grep -c '^record ')
bmp_record=$((last - 1))
for reduce in 1 2 4 8; do
  expected="width $(((100 + reduce - 1) / reduce)) height $(((60 + reduce - 1) / reduce))"
  actual=$("$modtool" picture "$dir/Pictures.pdb" 1 --reduce "$reduce" "$dir/photo$reduce.png")
  [ "$actual" = "$expected" ] || { echo "reduce $reduce: $actual, not $expected"; exit 1; }
  [ "$(head -c 8 "$dir/photo$reduce.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]
done
[ "$("$modtool" picture "$dir/Pictures.pdb" "$bmp_record" "$dir/icon.png")" = 'width 5 height 3' ]
if "$modtool" picture "$dir/Pictures.pdb" 0 "$dir/none.png" 2>"$dir/err"; then exit 1; fi
grep -q '^modtool: no picture at record 0 of ' "$dir/err"
[ ! -e "$dir/none.png" ]
if "$modtool" picture "$dir/Pictures.pdb" 1 --reduce 3 "$dir/x.png" 2>/dev/null; then exit 1; fi
if "$modbuild" bmp --out "$dir/x.bmp" --width 5 --height 3 --bits 16 2>/dev/null; then exit 1; fi
echo pictures ok

# Companion look-ups: a Bible whose header names its notes file, a lexicon keyed by number that
# the companion rules name for a module, and a companion that is missing.
cdir="$dir/companion"
mkdir -p "$cdir"
"$modbuild" crossref --out "$cdir/Marked_Notes.pdb" --per-record 2 '1.1.1.1=In the beginning' \
  '1.1.1.3=Light\nfor the day' '1.1.2.1=Sky'
"$modbuild" crossref --out "$cdir/WordStudy_HebLex.pdb" --id 13 --compression 4 'H1=father' \
  'H2=a\b' $'H3=a\tb' 'H430=God'
"$modbuild" module --out "$cdir/Bible.pdb" --name Marked_Notes
"$modbuild" module --out "$cdir/Plain.pdb"
expected='kind 2 error 0
Light for the day
kind 1 error 0
H430  God
kind 2 error 2
 Cannot find the file: Bible-Harbor_Notes
kind 2 error 3
 Cannot find Gen 1:2 ref 7  /Marked_Notes.pdb'
actual=$("$modtool" companion "$cdir/Bible.pdb" "Gen 1:1" 3
         "$modtool" companion --module WordStudyKJV "$cdir/Plain.pdb" "Gen 1:1" H430
         "$modtool" companion --module Bible-Harbor "$cdir/Plain.pdb" "Gen 1:1" 5
         "$modtool" companion "$cdir/Bible.pdb" "Gen 1:2" 7)
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  exit 1
fi
# Entry texts print as they stand, a '\' too; only control characters are written as \xNN. A
# file or an entry that is not there is a failure, told on standard error.
expect 'H1  father' '' 0 "$modtool" refid "$cdir/WordStudy_HebLex.pdb" H1
expect 'H2  a\b' '' 0 "$modtool" refid "$cdir/WordStudy_HebLex.pdb" H2
expect 'H3  a\x09b' '' 0 "$modtool" refid "$cdir/WordStudy_HebLex.pdb" H3
expect 'In the beginning' '' 0 "$modtool" refid "$cdir/Marked_Notes.pdb" 1.1.1.1
expect '' "modtool: no entry H9 in $cdir/WordStudy_HebLex.pdb" 1 \
  "$modtool" refid "$cdir/WordStudy_HebLex.pdb" H9
expect '' "modtool: no entry 1.1.1.9 in $cdir/Marked_Notes.pdb" 1 \
  "$modtool" refid "$cdir/Marked_Notes.pdb" 1.1.1.9
expect '' 'modtool: Cannot find: \missing.pdb' 1 "$modtool" refid "$cdir/missing.pdb" H1
expect "$(printf 'kind 1 error 0\nH2  a\\b')" '' 0 \
  "$modtool" companion --module WordStudyKJV "$cdir/Plain.pdb" "Gen 1:1" H2
if "$modbuild" crossref --out "$cdir/bad.pdb" --compression 5 'a=b' 2>/dev/null; then exit 1; fi

# Per-book files and the parts of a split module.
"$modbuild" perbook --out-dir "$cdir" --book 1 --verses 31,25
"$modbuild" perbook --out-dir "$cdir" --book 19 --verses 6,12,8
[ "$("$modtool" perbook "$cdir")" = "$(printf '1 HB_Gen: 31 25\n19 HB_Psa: 6 12 8')" ]
if "$modbuild" perbook --out-dir "$cdir" --book 4 --verses 1 2>/dev/null; then exit 1; fi
pdir="$dir/parts"
mkdir -p "$pdir"
"$modbuild" part --out-dir "$pdir" --base Audio --kind c --book 1 --chapter 1 --short-name Gen
"$modbuild" part --out-dir "$pdir" --base Audio --kind c --book 1 --chapter 2 --short-name Gen
"$modbuild" part --out-dir "$pdir" --base Audio --kind c --book 19 --chapter 23 --short-name Psa
expected='base: Audio
kind: c
1 Gen: 1 2
19 Psa: 23
part books: 2
0 1 Audio-c01001-Gen.pdb
1 19 Audio-c19023-Psa.pdb'
actual=$("$modtool" parts "$pdir/Audio-c01002-Gen.pdb")
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  exit 1
fi
if "$modtool" parts "$cdir/Bible.pdb" 2>"$dir/err"; then exit 1; fi
grep -q 'is no part file$' "$dir/err"
echo companions ok

# A notes database of the Bible layout: a note on Genesis 1:1, a deleted one on Genesis 1:2 and a
# highlight run in Exodus 1:2 (the entries written as the reader stores them).
printf '\xBB\xBB\xBB\x00\x15\x00\x2E\x00\x01\x00\x00\x00\x00\x00\x00\x00' >"$dir/n0"
printf '.' >"$dir/dot"
printf '\x01\x00\x00\x00\x00\x00\x06\xE3\x01\x00\x02\x00\x00\x00\x00\x00\x06\xE4\x02\x00' >"$dir/gen1"
printf '\x02\x0A\x00\x00\x00\x03\x00\x00\x01\x00\x02\x14\x00\x00\x00\x00\x00\x00\x01\x00' >"$dir/exo1"
printf 'In the beginning\x00' >"$dir/t1"
printf '   \x00' >"$dir/t2"
records=("$dir/n0")
for i in $(seq 1 1762); do
  case $i in
    7) records+=("$dir/gen1") ;;
    61) records+=("$dir/exo1") ;;
    *) records+=("$dir/dot") ;;
  esac
done
records+=("$dir/t1" "$dir/t2")
"$modbuild" pdb --out "$dir/note_Kelvorander.pdb" --type DATA --creator BIBB "${records[@]}"
expected='kind: 1
value: 0
records: 1765
note Gen 1:1 sub 0: In the beginning
deleted note Gen 1:2 sub 0
mark Exo 1:2 offset 10 colour 3 Yellow
mark Exo 1:2 offset 20 colour 0'
actual=$("$modtool" notes "$dir/note_Kelvorander.pdb")
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  exit 1
fi
# An e-book's notes: places are records and keys.
printf '\x01\x05\x00\x00\x00\x00\x00\x03\x01\x00' >"$dir/e1"
"$modbuild" pdb --out "$dir/Tale-Notes.pdb" --type DATA --creator BIBB "$dir/n0" "$dir/dot" "$dir/e1" "$dir/t1"
"$modtool" notes --module "$dir/Tale-Notes.pdb" | grep -qx 'note record 2 key 261: In the beginning'
if "$modtool" notes "$dir/Sample.pdb" 2>"$dir/err"; then exit 1; fi
grep -q '^modtool: .* is no user database$' "$dir/err"

# Bookmark files: the layout of today, the older one, and an e-book's own file.
printf '\xBB\xBB\xBB\x00\x15\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00' >"$dir/b0"
printf '\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x2B\x03\x10\x00\x00\x00\x00\x00' >"$dir/b1"
printf '  ' >"$dir/blank"
"$modbuild" pdb --out "$dir/bkm_Mine.pdb" --type DATA --creator BIBK "$dir/b0" "$dir/b1" "$dir/blank" "$dir/blank"
expected='kind: 3
value: 0
layout: 8-byte entries
bookmark Gen 1:1 (1 1 1 0)
bookmark Jn 3:16 (43 3 16 0)'
actual=$("$modtool" bookmarks "$dir/bkm_Mine.pdb")
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  exit 1
fi
printf '  \x00\x00\x01\x01\x01\x00\x00\x00\x00\x00' >"$dir/old1"
"$modbuild" pdb --out "$dir/bkm_Old.pdb" --type DATA --creator BIBK "$dir/b0" "$dir/old1" "$dir/blank" "$dir/blank"
"$modtool" bookmarks "$dir/bkm_Old.pdb" | grep -qx 'layout: 12-byte entries (older)'
"$modtool" bookmarks "$dir/bkm_Old.pdb" | grep -qx 'bookmark Gen 1:1 (1 1 1 0)'
# An older file of 990 bookmarks: the reader keeps the first 987.
for i in $(seq 0 989); do
  printf "  \\x00\\x00\\x$(printf %02x $((1 + i % 85)))\\x$(printf %02x $((1 + i / 85)))\\x01\\x00\\x00\\x00\\x00\\x00"
done >"$dir/old990"
"$modbuild" pdb --out "$dir/bkm_Many.pdb" --type DATA --creator BIBK "$dir/b0" "$dir/old990" "$dir/blank" "$dir/blank"
"$modtool" bookmarks "$dir/bkm_Many.pdb" >"$dir/many"
grep -qx 'not kept: 3 bookmarks after the first 987' "$dir/many"
[ "$(grep -c '^bookmark ' "$dir/many")" = 987 ]
[ "$(tail -n 1 "$dir/many")" = 'bookmark 1Th 12:1 (52 12 1 0)' ]
"$modtool" bookmarks --module "$dir/bkm_Mine.pdb" | grep -qx 'bookmark record 257 offset 256 (1 1 1 0)'
# An e-book with a table of contents from an outline, and what a position of it reads as.
printf '= Ruth|Ruth|The Book of Ruth\n== 1|Ruth 1|Naomi and Ruth\nIn the days of the judges.\n== 2|Ruth 2|The field of Boaz\nNaomi had a relative.\n= Jonah\n== Jonah 1\nThe word came.\n' >"$dir/outline.txt"
"$modbuild" ebook --out "$dir/Short.pdb" --in "$dir/outline.txt" --compression 4 --name Short
expected='Ruth | Ruth | The Book of Ruth  record 9 offset 0
  1 | Ruth 1 | Naomi and Ruth  record 9 offset 27
  2 | Ruth 2 | The field of Boaz  record 9 offset 81
Jonah | Jonah | Jonah  record 9 offset 133
  Jonah 1 | Jonah 1 | Jonah 1  record 9 offset 149'
actual=$("$modtool" toc "$dir/Short.pdb")
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  exit 1
fi
expected='reference: none
title: Ruth 2
heading: Ruth 2
position text: Ruth 2'
actual=$("$modtool" position "$dir/Short.pdb" 9 100)
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  exit 1
fi
printf 'no heading\n' >"$dir/bad_outline.txt"
if "$modbuild" ebook --out "$dir/bad.pdb" --in "$dir/bad_outline.txt" --compression 4 2>"$dir/err"; then exit 1; fi
grep -q 'text before the first heading' "$dir/err"

# A keyed dictionary: articles by topic key and by word; positions without a TOC give percentages.
printf 'Noah\tBuilt the ark.\t40\nabraham\tFather of many.\nMoses\tLed the people.\nZed\tC:\\dir\\file.\n' \
  >"$dir/names.tsv"
"$modbuild" dict --out "$dir/Names_Dictionary.pdb" --in "$dir/names.tsv" --name Names
expected='key 40: 1 article
article 3: Noah  record 5 offset 70
<b>Noah</b><br>Built the ark.<p>'
actual=$("$modtool" article "$dir/Names_Dictionary.pdb" 40)
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  exit 1
fi
"$modtool" article "$dir/Names_Dictionary.pdb" Moses | grep -qx '<b>Moses</b><br>Led the people.<p>'
"$modtool" article "$dir/Names_Dictionary.pdb" Zed | grep -qxF '<b>Zed</b><br>C:\dir\file.<p>'
"$modtool" article "$dir/Names_Dictionary.pdb" 2 | grep -qx 'article 2: Moses  record 5 offset 36'
"$modtool" article "$dir/Names_Dictionary.pdb" 7 | grep -qx 'key 7: 0 articles'
if "$modtool" article "$dir/Names_Dictionary.pdb" Nobody 2>/dev/null; then exit 1; fi
"$modtool" position "$dir/Names_Dictionary.pdb" 5 0 | grep -qx 'position text:  0.000 %'
"$modtool" position "$dir/Names_Dictionary.pdb" 0 0 | grep -qx 'position text:  -- '
printf 'Noah\n' >"$dir/bad.tsv"
if "$modbuild" dict --out "$dir/bad.pdb" --in "$dir/bad.tsv" 2>"$dir/err"; then exit 1; fi
grep -q 'needs WORD<TAB>ARTICLE' "$dir/err"

# The word list from a prefix on: the plain order, and the Greek font's alphabet, which the
# program lends its documents at start-up (gamma comes before delta there).
printf 'alpha\t1\nbeta\t2\ngamma\t3\ndelta\t4\n' >"$dir/greek.tsv"
"$modbuild" dict --out "$dir/Greek_Dictionary.pdb" --in "$dir/greek.tsv" --name Greek
[ "$("$modtool" words "$dir/Greek_Dictionary.pdb" d)" = "$(printf 'delta\tLR_3\ngamma\tLR_4')" ]
[ "$("$modtool" words "$dir/Greek_Dictionary.pdb" d --order greek)" = "$(printf 'delta\tLR_3')" ]
if "$modtool" words "$dir/Greek_Dictionary.pdb" d --order latin 2>/dev/null; then exit 1; fi
echo ok

# A Bible from a verse table: verses, a chapter and a decoded record.
printf '# book, chapter, verse, text\nGenesis\t1\t1\tIn the beginning.\n1\t1\t2\tThe earth was “formless”.\nJohn\t3\t16\tFor God so loved.\nJohn\t3\t17\tFor God didn’t send.\r\nI John\t1\t1\tThat which was.\n' >"$dir/bible.tsv"
"$modbuild" bible --in "$dir/bible.tsv" --out "$dir/Bible.pdb" --name "Test Bible"
[ "$("$modtool" verse "$dir/Bible.pdb" 'John 3:16')" = '<v43.3.16>For God so loved.' ]
[ "$("$modtool" verse "$dir/Bible.pdb" 'Gen 1:2')" = '<v1.1.2>The earth was “formless”.' ]
[ "$("$modtool" verse "$dir/Bible.pdb" '1 John 1:1')" = '<v62.1.1>That which was.' ]
expected=$(printf '43.3.16\tFor God so loved.\n43.3.17\tFor God didn’t send.')
actual=$("$modtool" chapter "$dir/Bible.pdb" 'John 3')
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  exit 1
fi
expected=$(printf 'bb 01001\n<v1.1.1>In the beginning.\n<v1.1.2>The earth was “formless”.\nbb 43003\n<v43.3.16>For God so loved.\n<v43.3.17>For God didn’t send.\nbb 62001\n<v62.1.1>That which was.')
actual=$("$modtool" record "$dir/Bible.pdb" 5)
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  exit 1
fi
# Stored as UTF-8 the text prints the same; small records run the lines across records.
"$modbuild" bible --in "$dir/bible.tsv" --out "$dir/Utf8.pdb" --encoding utf8 --record-size 9 \
  --layout table
[ "$("$modtool" verse "$dir/Utf8.pdb" 'John 3:17')" = '<v43.3.17>For God didn’t send.' ]
"$modtool" info "$dir/Utf8.pdb" | grep -qx 'record count: 25'  # 180 characters, 9 a record
# A word-compressed Bible reads through the search engine.
"$modbuild" bible --in "$dir/bible.tsv" --out "$dir/Words.pdb" --compression 5
[ "$("$modtool" verse "$dir/Words.pdb" 'John 3:16')" = '<b>16 </b> For God so loved.' ]
[ "$("$modtool" chapter "$dir/Words.pdb" 'John 3' | cut -f1 | tr '\n' ' ')" = '43.3.16 43.3.17 ' ]
# Failures: the reader's own text, or modtool's, and exit status 1.
if "$modtool" verse "$dir/Bible.pdb" 'Gen 9:1' 2>"$dir/err"; then exit 1; fi
grep -qx 'modtool: cannot locate reference \[e0041\] Gen 9:1' "$dir/err"
# A missing verse reads as the next line of the module that lies beyond it.
[ "$("$modtool" verse "$dir/Bible.pdb" 'John 3:18')" = '<v62.1.1>That which was.' ]
# Chapters the module lacks: one its chapter list (the default) lacks gives the reader's e0041; the
# chapter table sends one to a record where the next line beyond it is read. Chapters from 155
# read as 1:1, and a book the module lacks as its lowest.
"$modbuild" bible --in "$dir/bible.tsv" --out "$dir/Table.pdb" --layout table
expect '' 'modtool: cannot locate reference [e0041] Gen 51:1' 1 \
  "$modtool" verse "$dir/Bible.pdb" 'Gen 51:1'
expect '<v1.1.1>In the beginning.' '' 0 "$modtool" verse "$dir/Bible.pdb" 'Gen 199:1'
expect '<v1.1.1>In the beginning.' '' 0 "$modtool" verse "$dir/Bible.pdb" 'Exo 1:1'
expect '<v43.3.16>For God so loved.' '' 0 "$modtool" verse "$dir/Table.pdb" 'Gen 51:1'
expect '<v62.1.1>That which was.' '' 0 "$modtool" verse "$dir/Table.pdb" 'John 21:1'
expect '<v1.1.1>In the beginning.' '' 0 "$modtool" verse "$dir/Table.pdb" 'Gen 199:1'
if "$modtool" verse "$dir/Bible.pdb" '1 John 1:2' 2>"$dir/err"; then exit 1; fi
grep -qx 'modtool: cannot read 1 John 1:2' "$dir/err"
if "$modtool" verse "$dir/Bible.pdb" 'Nothing' 2>"$dir/err"; then exit 1; fi
grep -qx 'modtool: not a verse reference: Nothing' "$dir/err"
if "$modtool" chapter "$dir/Bible.pdb" 'John 4' 2>"$dir/err"; then exit 1; fi
grep -q 'e0041' "$dir/err"
if "$modtool" record "$dir/Bible.pdb" 0 2>"$dir/err"; then exit 1; fi
grep -qx 'modtool: cannot read record 0' "$dir/err"  # record 0 is no zlib stream
if "$modtool" record "$dir/Bible.pdb" x 2>/dev/null; then exit 1; fi
if "$modtool" verse "$dir/missing.pdb" 'John 3:16' 2>/dev/null; then exit 1; fi
printf 'Genesis\t1\t2\tb\nGenesis\t1\t1\ta\n' >"$dir/order.tsv"
if "$modbuild" bible --in "$dir/order.tsv" --out "$dir/x.pdb" 2>"$dir/err"; then exit 1; fi
grep -q 'a book.s verses go in ascending order' "$dir/err"
printf 'Nowhere\t1\t1\ta\n' >"$dir/name.tsv"
if "$modbuild" bible --in "$dir/name.tsv" --out "$dir/x.pdb" 2>"$dir/err"; then exit 1; fi
grep -q 'line 1: unknown book or reference' "$dir/err"
# The options of one compression are refused for the other.
if "$modbuild" bible --in "$dir/bible.tsv" --out "$dir/x.pdb" --kind 5 2>/dev/null; then exit 1; fi
if "$modbuild" bible --in "$dir/bible.tsv" --out "$dir/x.pdb" --compression 5 --layout list \
  2>/dev/null; then exit 1; fi
echo ok
