#!/usr/bin/env bash
# modbuild writes Bibles, e-books and lexicons; modtool page prints the pages the content sources
# deliver from them, with their highlight marks.
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh" "$@"
# expect EXPECTED FILE POSITION [OPTIONS...]
expect() {
  local expected=$1 file=$2 position=$3
  shift 3
  local out
  out=$("$modtool" page "$work/$file" "$position" "$@") || fail "$file $position $*: failed"
  [ "$out" = "$expected" ] || fail "$file $position $*: got '$out', expected '$expected'"
}

# A Bible with Strong's numbers, whose name leaves the choice of its lexicon to its file name.
printf 'John\t1\t1\tIn the beginning<746> was the Word<3056>.\n' >"$work/john.tsv"
printf 'John\t1\t2\tThe same was in the beginning with God<2316>.\n' >>"$work/john.tsv"
"$modbuild" bible --out "$work/WordStudyKJV.pdb" --in "$work/john.tsv" --main-flags 1 --name ""

# Verse pages, decorated with Strong's numbers shown or hidden, and the highlights given.
expect '<v43.1.1>In the beginning <xs=746><NW>746</NW></xs> was the Word. <xs=3056><NW>3056</NW></xs>  ' \
  WordStudyKJV.pdb "John 1:1"
expect '<xs=2316><v43.1.2>The same was in the beginning with God.</xs>  ' \
  WordStudyKJV.pdb "John 1:2" --strongs off
expect "$(printf '<xs=746><v43.1.1>In the beginning</xs><xs=3056> was the Word.</xs>  \n4 3\n12 0')" \
  WordStudyKJV.pdb "John 1:1" --strongs off --marks 4:3,12:0

# Lexicon pages of Strong's numbers tapped in the Bible: its lexicon is the Greek one of the
# lexicon pair its name chooses.
"$modbuild" crossref --out "$work/WordStudy_GrkLex.pdb" --id 13 3056="logos: word <5485>" \
  2316="theos: God"
expect '3056  logos: word  5485 <br><br>' WordStudyKJV.pdb "John 1:1" --link 3:3056
expect '2316  theos: God<br><br>' WordStudyKJV.pdb "John 1:1" --link 3:G2316
expect ' Cannot find the file: WordStudy_HebLex<br><br>' WordStudyKJV.pdb "John 1:1" --link 4:H430

# A parsing page, a link that shows nothing and a word study without its dictionary.
expect ' <fg>logos </fg><fr><br> logos<br>noun:  masculine, singular, nominative (N MSN)</fr><br><br>' \
  WordStudyKJV.pdb "John 1:1" --link "8:N MSN,logos"
expect ' Cannot find reference ' WordStudyKJV.pdb "John 1:1" --link 19:word
out=$("$modtool" page "$work/WordStudyKJV.pdb" "John 1:1" --link 21:1,2)
case "$out" in "Can not open: "*StudyNumbers_NT.pdb) ;; *) fail "word study: got '$out'" ;; esac

# E-book pages, record by record.
printf '= First\nIn the beginning.\n= Second\nMore text.\n' >"$work/book.txt"
"$modbuild" ebook --out "$work/Book.pdb" --in "$work/book.txt" --compression 4 --record-size 30
first=$("$modtool" info "$work/Book.pdb" | sed -n 's/^first text record: //p')
expect '<b>First</b><br>' Book.pdb "$first:0"
expect 'In the beginning.<p>' Book.pdb "$((first + 1)):0"

# A word-indexed Bible is read as an e-book: the page of a verse is the record that holds it.
"$modbuild" bible --out "$work/Indexed.pdb" --in "$work/john.tsv" --compression 8
out=$("$modtool" page "$work/Indexed.pdb" "John 1:2")
case "$out" in *"In the beginning"*"with God"*) ;; *) fail "word-indexed page: got '$out'" ;; esac

# Failures: exit status 1 and a message.
for args in "Book.pdb John_1:1" "WordStudyKJV.pdb 9:0" "WordStudyKJV.pdb John_1:1 --marks 1:x" \
  "WordStudyKJV.pdb John_1:1 --link 0:1.2" "WordStudyKJV.pdb John_1:1 --strongs maybe" \
  "Book.pdb 900:0"; do
  set -- $args
  if "$modtool" page "$work/$1" "${2//_/ }" "${@:3}" 2>"$work/err"; then fail "page $args succeeded"; fi
  grep -q '^modtool: ' "$work/err" || fail "page $args: no message"
done
echo "page tools: ok"
