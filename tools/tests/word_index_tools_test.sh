#!/usr/bin/env bash
# modbuild writes word-compressed modules and modtool matches queries in them.
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh" "$@"

printf '# verses\nGenesis\t1\t1\tIn the beginning, God created the heavens and the earth.\n' >"$work/b.tsv"
printf 'Genesis\t1\t2\tThe earth was formless and empty.\nMatthew\t1\t1\tThe book of Jesus.\n' >>"$work/b.tsv"
printf 'Once upon a time there was a story, and the story ended.\n' >"$work/e.txt"

for c in 5 8; do
  "$modbuild" bible --out "$work/b$c.pdb" --source "$work/b.tsv" --compression "$c"
  "$modtool" info "$work/b$c.pdb" | grep -qx "compression: $c" || fail "compression $c not written"
  out=$("$modtool" match "$work/b$c.pdb" "the earth" --mode 0)
  [ "$(printf '%s\n' "$out" | tail -1)" = "1 matches" ] || fail "compression $c: $out"
  printf '%s\n' "$out" | grep -q ' Gen 1:1$' || fail "compression $c: no Gen 1:1 in $out"
  if [ "$c" = 5 ]; then
    # The e-book reader reads no compression-5 record: a failure, on standard error.
    if "$modtool" record "$work/b$c.pdb" 1 >"$work/out" 2>"$work/err"; then fail "record of compression 5 read"; fi
    [ ! -s "$work/out" ] || fail "record of compression 5 printed $(cat "$work/out")"
    grep -q '^modtool: eBook wrong comp type \[e0048\]' "$work/err" || fail "record: $(cat "$work/err")"
  fi
  out=$("$modtool" match "$work/b$c.pdb" "EARTH")
  [ "$(printf '%s\n' "$out" | tail -1)" = "2 matches" ] || fail "compression $c ignoring case: $out"
done

# Compression 8: each verse is located through the module's index and read from its decoded
# record up to the next verse; small records make the verses run on into the next record.
for size in 16000 16; do
  "$modbuild" bible --out "$work/v$size.pdb" --source "$work/b.tsv" --compression 8 --record-size "$size"
  out=$("$modtool" verse "$work/v$size.pdb" 'Gen 1:1')
  [ "$out" = 'In the beginning, God created the heavens and the earth.' ] || fail "verse, $size: $out"
  out=$("$modtool" verse "$work/v$size.pdb" 'Matthew 1:1')
  [ "$out" = 'The book of Jesus.' ] || fail "last verse, $size: $out"
  expected=$(printf '1.1.1\tIn the beginning, God created the heavens and the earth.\n1.1.2\tThe earth was formless and empty.')
  out=$("$modtool" chapter "$work/v$size.pdb" 'Genesis 1')
  [ "$out" = "$expected" ] || fail "chapter, $size: $out"
  if "$modtool" verse "$work/v$size.pdb" 'Gen 1:3' 2>"$work/err"; then fail "Gen 1:3 read"; fi
  grep -qx 'modtool: cannot locate Gen 1:3' "$work/err" || fail "Gen 1:3: $(cat "$work/err")"
  if "$modtool" chapter "$work/v$size.pdb" 'Exodus 1' 2>"$work/err"; then fail "Exodus 1 read"; fi
  grep -qx 'modtool: cannot locate Exodus 1' "$work/err" || fail "Exodus 1: $(cat "$work/err")"
done
records() { "$modtool" info "$1" | sed -n 's/^record count: //p'; }
[ "$(records "$work/v16.pdb")" -gt $(($(records "$work/v16000.pdb") + 2)) ] || fail "records not small"

"$modbuild" ebook --out "$work/e.pdb" --source "$work/e.txt" --compression 8
"$modtool" info "$work/e.pdb" | grep -qx "e-book: yes" || fail "the e-book is no e-book"
[ "$("$modtool" match "$work/e.pdb" "story" | tail -1)" = "2 matches" ] || fail "e-book match"
[ "$("$modtool" match "$work/e.pdb" "unicorn" | tail -1)" = "not prepared: the words are not in the module" ] ||
  fail "a missing word was prepared"
if "$modbuild" ebook --out "$work/x.pdb" --source "$work/e.txt" --compression 5 2>/dev/null; then
  fail "ebook wrote compression 5"
fi
echo "word index tools: ok"
