#!/usr/bin/env bash
# modtool search runs listing searches over modules modbuild wrote, and writes the results
# document.
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh" "$@"

printf 'Genesis\t1\t1\tIn the beginning, God created the heavens and the earth.\n' >"$work/b.tsv"
printf 'Genesis\t1\t2\tThe earth was formless and empty.\nMatthew\t1\t1\tThe book of the earth.\n' >>"$work/b.tsv"
printf 'Once upon a time there was a story, and the story ended.\n' >"$work/e.txt"

for c in 5 8; do
  "$modbuild" bible --out "$work/b$c.pdb" --source "$work/b.tsv" --compression "$c"
  out=$("$modtool" search "$work/b$c.pdb" earth)
  [ "$(printf '%s\n' "$out" | tail -1)" = "3 hits" ] || fail "compression $c: $out"
  printf '%s\n' "$out" | grep -q $'^1\.1\.2\tGen 1:2' || fail "compression $c: no 1.1.2 line in $out"
  out=$("$modtool" search "$work/b$c.pdb" earth --range 40-66)
  [ "$(printf '%s\n' "$out" | tail -1)" = "1 hits" ] || fail "compression $c range: $out"
  printf '%s\n' "$out" | head -1 | grep -q $'^40\.1\.1\tMat 1:1' || fail "compression $c range: $out"
  out=$("$modtool" search "$work/b$c.pdb" "earth the" --mode 3)
  [ "$(printf '%s\n' "$out" | tail -1)" = "3 hits" ] || fail "compression $c all words: $out"
  "$modtool" search "$work/b$c.pdb" "the earth" --mode 0 --results "$work/r$c.pdb" >/dev/null
  info=$("$modtool" info "$work/r$c.pdb")
  printf '%s\n' "$info" | grep -qx "e-book: yes" || fail "compression $c: the results are no e-book"
  printf '%s\n' "$info" | grep -qx "compression: 6" || fail "compression $c: results compression"
done
out=$("$modtool" search "$work/b5.pdb" unicorn)
printf '%s\n' "$out" | grep -q '^message: Word(s) with this search criteria not in this Bible version\.unicorn$' ||
  fail "no message for a missing word: $out"

"$modbuild" ebook --out "$work/e.pdb" --source "$work/e.txt" --compression 8
out=$("$modtool" search "$work/e.pdb" story)
[ "$(printf '%s\n' "$out" | tail -1)" = "2 hits" ] || fail "e-book: $out"
printf '%s\n' "$out" | grep -qE $'^[0-9]+:[0-9]+\t[0-9]+% ' || fail "e-book lines: $out"

if "$modtool" search "$work/b5.pdb" earth --mode 7 2>/dev/null; then fail "--mode 7 taken"; fi
if "$modtool" search "$work/b5.pdb" 2>/dev/null; then fail "a search without a query"; fi
if "$modtool" search "$work/b.tsv" earth 2>/dev/null; then fail "a text file searched"; fi
echo "modtool search: ok"
