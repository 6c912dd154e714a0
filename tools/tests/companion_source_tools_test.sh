#!/usr/bin/env bash
# modbuild makes cross-reference files from a source file, refuses those the reader would not find
# every entry of, and makes verse-keyed commentaries; modtool reads them back.
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh" "$@"
# expect EXPECTED COMMAND...: the command succeeds and prints EXPECTED.
expect() {
  local expected=$1 out
  shift
  out=$("$@") || fail "$*: failed"
  [ "$out" = "$expected" ] || fail "$*: got '$out', expected '$expected'"
}
# refused MESSAGE COMMAND...: the command fails and says MESSAGE (a grep pattern) on standard
# error, and writes no file.
refused() {
  local message=$1
  shift
  rm -f "$work/refused.pdb"
  if "$@" 2>"$work/err"; then fail "succeeded, expected to say '$message'"; fi
  grep -q "^modbuild: $message" "$work/err" || fail "said '$(cat "$work/err")', not '$message'"
  [ ! -e "$work/refused.pdb" ] || fail "wrote its file, saying '$message'"
}

# A lexicon source: comments, blank lines and line ends of both kinds are passed over; the text
# stands as it is (beta code's '\' and '/', a "\n" that is no line break, further tabs) and is
# stored in Windows-1252.
printf '# Strong'"'"'s numbers\n\n1\tA)/LFA alpha\r\n2\tDE\\ MH/ a\\nb\n3\tré'"'"'shîyth\n4\ta\tb\n' \
  >"$work/lexicon.tsv"
"$modbuild" crossref --out "$work/Lex.pdb" --id 13 --compression 4 --per-record 2 \
  --in "$work/lexicon.tsv"
expect '1  A)/LFA alpha' "$modtool" refid "$work/Lex.pdb" 1
expect '2  DE\ MH/ a\nb' "$modtool" refid "$work/Lex.pdb" 2
expect "3  ré'shîyth" "$modtool" refid "$work/Lex.pdb" 3
expect '4  a\x09b' "$modtool" refid "$work/Lex.pdb" 4
# Windows-1252 in the file: one byte for each of the two accented letters.
"$modbuild" crossref --out "$work/Plain.pdb" --id 13 --in "$work/lexicon.tsv"
[ "$(LC_ALL=C grep -ac $'r\xe9\'sh\xeeyth' "$work/Plain.pdb")" = 1 ] || fail "the text is not in Windows-1252"

printf '1\tno key\n\tan entry\n' >"$work/nokey.tsv"
printf '1\tone\nno tab\n' >"$work/notab.tsv"
printf '# nothing\n\n' >"$work/empty.tsv"
refused "$work/nokey.tsv: line 2: needs KEY<TAB>TEXT" \
  "$modbuild" crossref --out "$work/refused.pdb" --in "$work/nokey.tsv"
refused "$work/notab.tsv: line 2: needs KEY<TAB>TEXT" \
  "$modbuild" crossref --out "$work/refused.pdb" --in "$work/notab.tsv"
refused "$work/empty.tsv: no entry" "$modbuild" crossref --out "$work/refused.pdb" --in "$work/empty.tsv"
refused "cannot read $work/missing.tsv" \
  "$modbuild" crossref --out "$work/refused.pdb" --in "$work/missing.tsv"
refused "the entries come from --in FILE or from KEY=TEXT arguments, not both" \
  "$modbuild" crossref --out "$work/refused.pdb" --in "$work/lexicon.tsv" 5=five

# The key table of a number-keyed file tells records 1 to 163: a file keeps its text records
# within them (from record 7 in version 10), and its key numbers below 65535.
seq 1 164 | sed 's/$/\tentry/' >"$work/164.tsv"
head -n 163 "$work/164.tsv" >"$work/163.tsv"
head -n 157 "$work/164.tsv" >"$work/157.tsv"
head -n 158 "$work/164.tsv" >"$work/158.tsv"
for file in 163 157; do
  "$modbuild" crossref --out "$work/T$file.pdb" --id 13 --per-record 1 --in "$work/$file.tsv"
done
"$modbuild" crossref --out "$work/V157.pdb" --id 13 --version 10 --per-record 1 --in "$work/157.tsv"
expect '163  entry' "$modtool" refid "$work/T163.pdb" 163
expect '157  entry' "$modtool" refid "$work/V157.pdb" 157
refused "164 text records from record 1: the key table tells records 1 to 163" \
  "$modbuild" crossref --out "$work/refused.pdb" --id 13 --per-record 1 --in "$work/164.tsv"
refused "158 text records from record 7: the key table tells records 1 to 163" \
  "$modbuild" crossref --out "$work/refused.pdb" --id 13 --version 10 --per-record 1 \
  --in "$work/158.tsv"
# Keyed by reference, a file has no such table.
"$modbuild" crossref --out "$work/Notes.pdb" --per-record 1 --in "$work/164.tsv"
expect 'entry' "$modtool" refid "$work/Notes.pdb" 164
"$modbuild" crossref --out "$work/High.pdb" --id 13 H65534=last
expect 'H65534  last' "$modtool" refid "$work/High.pdb" H65534
refused "the key H65535: key numbers go up to 65534" \
  "$modbuild" crossref --out "$work/refused.pdb" --id 13 H1=first H65535=last

# A text record holds at most 16379 characters: an entry keyed "1" takes 20 beside its text.
long=$(head -c 16359 /dev/zero | tr '\0' x)
"$modbuild" crossref --out "$work/Long.pdb" --id 13 --compression 4 "1=$long"
[ "$("$modtool" refid "$work/Long.pdb" 1)" = "1  $long" ] || fail "the longest entry is not whole"
for compression in 0 4; do
  refused "text record 1 holds 16380 characters, more than the 16379 the reader reads" \
    "$modbuild" crossref --out "$work/refused.pdb" --id 13 --compression "$compression" "1=${long}x"
done
refused "text record 6 holds 16386 characters" \
  "$modbuild" crossref --out "$work/refused.pdb" --per-record 1 1.1.1.1=a "1.1.1.2=${long}x"

# A verse-keyed commentary: a Bible module of the creator the library lists as a commentary when
# its name holds "Comment", zlib-compressed or word-indexed.
printf 'Genesis\t1\t1\tIn the beginning: a comment.\nJohn\t1\t1\tThe Word: a comment.\n' \
  >"$work/comments.tsv"
mkdir -p "$work/root"
"$modbuild" bible --out "$work/root/Notes_Commentary.pdb" --in "$work/comments.tsv" \
  --creator KJV3 --name "Comments"
"$modbuild" bible --out "$work/root/Words_Commentary.pdb" --in "$work/comments.tsv" \
  --compression 8 --creator KJV3
"$modbuild" bible --out "$work/root/Notes.pdb" --in "$work/comments.tsv" --creator KJV3
expect "$(printf '16\tNotes\tNotes\n32\tNotes_Commentary\tNotes_Commentary\n32\tWords_Commentary\tWords_Commentary')" \
  "$modtool" library "$work/root"
"$modtool" pdb "$work/root/Notes_Commentary.pdb" | grep -qx 'creator: KJV3' || fail "creator"
expect '<v43.1.1>The Word: a comment.' "$modtool" verse "$work/root/Notes_Commentary.pdb" "John 1:1"
expect 'The Word: a comment.' "$modtool" verse "$work/root/Words_Commentary.pdb" "John 1:1"
refused "--creator takes four characters, not KJV" \
  "$modbuild" bible --out "$work/refused.pdb" --in "$work/comments.tsv" --creator KJV
refused "bad value for --creator" \
  "$modbuild" ebook --out "$work/refused.pdb" --in "$work/comments.tsv" --compression 8 --creator KJV3
echo "companion sources and commentaries: ok"
