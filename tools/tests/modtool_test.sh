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
