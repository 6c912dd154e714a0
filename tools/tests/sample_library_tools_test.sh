#!/usr/bin/env bash
# The fuller sample library as scripts/sample-library makes it: a tap on a Strong's number of the King
# James Version opens its entry in Strong's Hebrew dictionary in the Old Testament and in the Greek
# one in the New, and the commentary reads back every comment of the chapters tried whole.
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh" "$@"
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$(dirname "$modbuild")/.." && pwd)
# The modules tried here, without the word-indexed Bible that takes long to make.
"$top/scripts/sample-library" --build "$build" "$work/root" RootWordsKJV RootWords_HebLex \
  RootWords_GrkLex MHCC_Commentary
# shellcheck disable=SC1003 # the device path of a folder ends in a backslash
bible='\My Documents\Bible\'
kjv=${bible}RootWordsKJV.pdb
mhcc=${bible}MHCC_Commentary.pdb
hebrew=$top/samples/strongs/strongs_hebrew.tsv
greek=$top/samples/strongs/strongs_greek.tsv
tool() { "$modtool" --root "$work/root" "$@"; }
# same WHAT EXPECTED ACTUAL
same() {
  [ "$2" = "$3" ] || fail "$1: got '$3', expected '$2'"
}

library=$(tool library "$work/root")
grep -qx $'16\tRootWordsKJV\tRootWordsKJV' <<<"$library" || fail "no Bible RootWordsKJV: $library"
grep -qx $'32\tMHCC_Commentary\tMHCC_Commentary' <<<"$library" ||
  fail "no commentary MHCC_Commentary: $library"

# The entry of a number as the look-up shows it: the number, two blanks and the text as the
# dictionary has it (beta code's '\' and '/' too).
entry() { awk -F'\t' -v key="$2" '$1 == key { print $1 "  " $2; exit }' "$1"; }
# tap REF KEY DICTIONARY: a tap on KEY at REF shows its entry of the dictionary.
tap() {
  same "$1 $2" "$(printf 'kind 1 error 0\n%s' "$(entry "$3" "$2")")" \
    "$(tool companion "$kjv" "$1" "$2")"
}
# The first and the last entries of each dictionary, those on both sides of its records' first,
# a middle and its last boundary (60 entries a record), numbers not used and entries in beta code
# with '\', on the first and the last verses of both testaments.
for ref in "Genesis 1:1" "Malachi 4:6"; do
  for key in 1 2 60 61 4320 4321 8640 8641 8673 8674; do tap "$ref" "$key" "$hebrew"; done
done
for ref in "Matthew 1:1" "John 1:1" "Revelation 22:21"; do
  for key in 1 2 60 61 1490 2717 2760 2761 3801 5580 5581 5623 5624; do tap "$ref" "$key" "$greek"; done
done
# Every number of a verse of each testament; a Hebrew number past the Greek dictionary's last
# is not found in the New Testament.
for ref in "Genesis 1:1" "John 1:1"; do
  dictionary=$([ "$ref" = "John 1:1" ] && echo "$greek" || echo "$hebrew")
  numbers=$(tool decorate "$kjv" "$ref" | grep -o '<xs=[0-9]*>' | tr -dc '0-9\n')
  [ -n "$numbers" ] || fail "$ref: no Strong's numbers"
  for key in $numbers; do tap "$ref" "$key" "$dictionary"; done
done
same "John 1:1 8674" "$(printf 'kind 1 error 3\n 8674')" "$(tool companion "$kjv" "John 1:1" 8674)"
# The lexicon page a tap opens ('\' written \x5C there).
same "page of 3056" "$(entry "$greek" 3056)<br><br>" \
  "$(tool page "$kjv" "John 1:1" --link 3:3056)"
same "page of 7225" "$(entry "$hebrew" 7225)<br><br>" \
  "$(tool page "$kjv" "Genesis 1:1" --link 3:7225)"
same "page of 1490" "$(entry "$greek" 1490 | sed 's/\\/\\x5C/g')<br><br>" \
  "$(tool page "$kjv" "John 1:1" --link 3:1490)"

# chapter FILE SOURCE BOOK NAME CHAPTER: the chapter reads as the source has it.
chapter() {
  same "$4 $5" "$(awk -F'\t' -v book="$3" -v chapter="$5" '$1 == book && $2 == chapter {
    print $1 "." $2 "." $3 "\t" $4 }' "$2")" "$(tool chapter "$1" "$4 $5")"
}
# Every chapter of Genesis (its comments run across 15 of the commentary's records), the chapter
# of the longest comment and the last chapter.
comments=$top/samples/commentary/mhcc.tsv
for c in $(seq 1 50); do chapter "$mhcc" "$comments" 1 Genesis "$c"; done
chapter "$mhcc" "$comments" 43 John 3
chapter "$mhcc" "$comments" 66 Revelation 22
longest=$(awk -F'\t' '$1 == 43 && $2 == 3 && $3 == 1 { print $4 }' "$comments")
[ "${#longest}" -gt 8000 ] || fail "John 3:1 is not the long comment"
same "comment on John 3:1" "<v43.3.1>$longest" "$(tool verse "$mhcc" "John 3:1")"
# Verses of the Bible, with the characters it has beyond ASCII (pilcrows, curly apostrophes).
verses=$top/samples/kjv/kjv_strongs.tsv
chapter "$kjv" "$verses" 1 Genesis 1
chapter "$kjv" "$verses" 19 Psalm 119
chapter "$kjv" "$verses" 39 Malachi 4
chapter "$kjv" "$verses" 40 Matthew 1
chapter "$kjv" "$verses" 66 Revelation 22
echo "sample library: ok"
