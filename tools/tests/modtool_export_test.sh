#!/usr/bin/env bash
# modtool export prints a Bible as the verse table modbuild reads: the sample Bible, exported
# from its zlib and its word-indexed module and built again, gives the same module byte for byte;
# --from and --to cut the verses; an e-book is printed record by record.
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh" "$@"
web=$(dirname "$0")/../../samples/web/web.tsv
grep -v '^#' "$web" | cut -f4 >"$work/texts"

for c in 4 8; do
  "$modbuild" bible --out "$work/b$c.pdb" --in "$web" --compression "$c"
  "$modtool" export "$work/b$c.pdb" >"$work/b$c.tsv"
  [ "$(wc -l <"$work/b$c.tsv")" -eq "$(wc -l <"$work/texts")" ] ||
    fail "compression $c: $(wc -l <"$work/b$c.tsv") verses exported"
  # The verse texts as the source gives them (the builder writes the books in its own order).
  cut -f4 "$work/b$c.tsv" | sort >"$work/exported"
  sort "$work/texts" | cmp -s - "$work/exported" || fail "compression $c: the texts differ"
  head -1 "$work/b$c.tsv" | grep -qx $'1\t1\t1\tIn the beginning, God created the heavens and the earth.' ||
    fail "compression $c: first line $(head -1 "$work/b$c.tsv")"
  "$modbuild" bible --out "$work/again$c.pdb" --in "$work/b$c.tsv" --compression "$c"
  cmp -s "$work/b$c.pdb" "$work/again$c.pdb" || fail "compression $c: the rebuilt module differs"

  out=$("$modtool" export "$work/b$c.pdb" --from "John 3:16" --to "John 3:18")
  [ "$(printf '%s\n' "$out" | wc -l)" -eq 3 ] || fail "compression $c John 3:16-18: $out"
  printf '%s\n' "$out" | head -1 | grep -q $'^43\t3\t16\tFor God so loved the world' ||
    fail "compression $c John 3:16: $out"
  [ "$("$modtool" export "$work/b$c.pdb" --from "Psalm 119" --to "Psalm 119:176" | wc -l)" -eq 176 ] ||
    fail "compression $c: Psalm 119 is not 176 verses"
  # From a verse on to the end: the rest of the whole export.
  line=$(grep -n $'^66\t22\t20\t' "$work/b$c.tsv" | cut -d: -f1)
  "$modtool" export "$work/b$c.pdb" --from "Revelation 22:20" |
    cmp -s - <(tail -n +"$line" "$work/b$c.tsv") || fail "compression $c: from Revelation 22:20 on"
  if "$modtool" export "$work/b$c.pdb" --from "Nowhere 1:1" 2>/dev/null; then
    fail "compression $c: a reference that is none"
  fi
done

# An e-book: the text of each text record, in order, as modtool record prints it, up to the end
# of the book.
printf 'Chapter one.\nIt was a long story that ran on and on.\nChapter two.\nThe end.\n' >"$work/e.txt"
for c in 4 8; do
  if [ "$c" = 4 ]; then
    "$modbuild" ebook --out "$work/e$c.pdb" --compression 4 --record-size 300 \
      --in "$(dirname "$0")/../../samples/shortbooks/short_books.txt"
    last='The grace of our Lord Jesus Christ be with your spirit. Amen.<p>'
  else
    "$modbuild" ebook --out "$work/e$c.pdb" --in "$work/e.txt" --compression 8 --record-size 16
    last='The end.'
  fi
  "$modtool" export "$work/e$c.pdb" >"$work/export$c"
  record=$("$modtool" info "$work/e$c.pdb" | sed -n 's/^first text record: //p')
  : >"$work/records$c"
  records=0
  while [ "$(wc -c <"$work/records$c")" -lt "$(wc -c <"$work/export$c")" ]; do
    "$modtool" record "$work/e$c.pdb" "$record" >>"$work/records$c" || fail "e-book $c: record $record"
    record=$((record + 1))
    records=$((records + 1))
  done
  [ "$records" -gt 2 ] || fail "e-book $c: $records records exported"
  cmp -s "$work/export$c" "$work/records$c" || fail "e-book $c: the records differ"
  [ "$(tail -1 "$work/export$c" | grep -o '.\{'${#last}'\}$')" = "$last" ] ||
    fail "e-book $c ends with $(tail -1 "$work/export$c" | tail -c 80)"
  if "$modtool" export "$work/e$c.pdb" --from "John 1" 2>/dev/null; then
    fail "e-book $c: --from taken"
  fi
done

printf 'Noah\tthe man of the ark\n' >"$work/d.tsv"
"$modbuild" dict --out "$work/d.pdb" --in "$work/d.tsv"
if "$modtool" export "$work/d.pdb" 2>/dev/null; then fail "a dictionary exported"; fi
if "$modtool" export 2>/dev/null; then fail "export without a file"; fi
echo "modtool export: ok"
