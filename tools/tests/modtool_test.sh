#!/usr/bin/env bash
# modbuild writes databases; modtool prints what the store reads back, line for line.
# usage: modtool_test.sh MODBUILD MODTOOL
set -euo pipefail
modbuild=$1
modtool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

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

# A Bible from a verse table: verses, a chapter and a decoded record.
printf '# book, chapter, verse, text\nGenesis\t1\t1\tIn the beginning.\n1\t1\t2\tThe earth was “formless”.\nJohn\t3\t16\tFor God so loved.\nJohn\t3\t17\tFor God didn’t send.\r\nI John\t1\t1\tThat which was.\nBaruch\t1\t1\tLeft out.\n' >"$dir/bible.tsv"
"$modbuild" bible --in "$dir/bible.tsv" --out "$dir/Bible.pdb" --name "Test Bible" 2>"$dir/err"
grep -q '^modbuild: leaving out Baruch: ' "$dir/err"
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
  --layout table 2>/dev/null
[ "$("$modtool" verse "$dir/Utf8.pdb" 'John 3:17')" = '<v43.3.17>For God didn’t send.' ]
"$modtool" info "$dir/Utf8.pdb" | grep -qx 'record count: 25'  # 180 characters, 9 a record
# Failures: the reader's own text, or modtool's, and exit status 1.
if "$modtool" verse "$dir/Bible.pdb" 'Gen 9:1' 2>"$dir/err"; then exit 1; fi
grep -qx 'modtool: cannot locate reference \[e0041\] Gen 9:1' "$dir/err"
# A missing verse reads as the next line of the module that lies beyond it.
[ "$("$modtool" verse "$dir/Bible.pdb" 'John 3:18')" = '<v62.1.1>That which was.' ]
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
grep -q 'line 1: unknown book Nowhere' "$dir/err"
echo ok
