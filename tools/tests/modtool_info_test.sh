#!/usr/bin/env bash
# modbuild writes content modules; modtool info prints what the module document reads from them.
# usage: modtool_info_test.sh MODBUILD MODTOOL
set -euo pipefail
modbuild=$1
modtool=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

"$modbuild" module --out "$dir/Table.pdb" --name "Test Bible" --books 40,41,1 --records 12 \
  --main-flags 0x1
expected='name: Test Bible
database version: 11
sub-version: 1
compression: 4
document id: 1
document version: 10
first book: 1
last book: 66
books: 40 41 1
record count: 12
first text record: 38
bible text: yes
e-book: no
keyed work: no
dated: no
word compressed: no
strong'"'"'s numbers: yes'
actual=$("$modtool" info "$dir/Table.pdb")
if [ "$actual" != "$expected" ]; then
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") || true
  exit 1
fi

# An old header takes its books from the file name.
"$modbuild" module --out "$dir/Old_NT.pdb" --version 10 --id 2
"$modtool" info "$dir/Old_NT.pdb" >"$dir/out"
grep -qx 'database version: 10' "$dir/out"
grep -qx 'first book: 40' "$dir/out"
grep -qx 'books: 40 41 42 43 44 45 46 47 48 49 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66' "$dir/out"

"$modbuild" module --out "$dir/Book.pdb" --compression 8 --id 51 --first-text-record 5 \
  --records 10 --second-flags 0x8
"$modtool" info "$dir/Book.pdb" >"$dir/out"
grep -qx 'e-book: yes' "$dir/out"
grep -qx 'dated: yes' "$dir/out"  # the second flag word's dated bit
grep -qx 'word compressed: yes' "$dir/out"
grep -qx 'bible text: no' "$dir/out"

# Refused modules: the document's message, then modtool's, and exit status 1.
"$modbuild" module --out "$dir/Seven.pdb" --compression 7
if "$modtool" info "$dir/Seven.pdb" 2>"$dir/err"; then exit 1; fi
grep -q 'cannot read this database \[e0045\]' "$dir/err"
grep -q '^modtool: cannot open .* as a module$' "$dir/err"
if "$modtool" info "$dir/missing.pdb" 2>/dev/null; then exit 1; fi
if "$modbuild" module --out "$dir/x.pdb" --books 1,,2 2>/dev/null; then exit 1; fi
if "$modbuild" module --out "$dir/x.pdb" --version 70000 2>/dev/null; then exit 1; fi
echo ok
