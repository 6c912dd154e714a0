#!/usr/bin/env bash
# modbuild writes Bibles whose verses carry stored codes and modtool prints their mark-up.
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh" "$@"
# expect FILE REF EXPECTED [OPTIONS...]
expect() {
  local file=$1 ref=$2 expected=$3
  shift 3
  local out
  out=$("$modtool" decorate "$work/$file" "$ref" "$@")
  [ "$out" = "$expected" ] || fail "$file $ref $*: got '$out', expected '$expected'"
}

printf 'Genesis\t1\t1\tIn the beginning<7225> God<430>, created<1254,853>.\n' >"$work/strongs.tsv"
printf 'Genesis\t1\t2\tThe earth<776> was<1961> formless.\n' >>"$work/strongs.tsv"
"$modbuild" bible --out "$work/strongs.pdb" --in "$work/strongs.tsv" --main-flags 1
expect strongs.pdb "Gen 1:1" \
  '<v1.1.1>In the beginning <xs=7225><NW>7225</NW></xs> God, <xs=430><NW>430</NW></xs> created. <xs=1254><NW>1254</NW></xs> <xs=853><NW>853</NW></xs>'
expect strongs.pdb "Gen 1:1" \
  '<xs=7225><v1.1.1>In the beginning</xs><xs=430> God,</xs><xs=1254> created.</xs><xs=853></xs>' \
  --strongs off
expect strongs.pdb "Gen 1:2" \
  '<v1.1.2>The earth <xs=776><NW>776</NW></xs> was <xs=1961><NW>1961</NW></xs> formless.' --strongs on

printf 'John\t1\t1\tIn the beginning<xmN-DSF> was<xmV-IAI-3S> the Word.\n' >"$work/morph.tsv"
"$modbuild" bible --out "$work/morph.pdb" --in "$work/morph.tsv" --main-flags 0x40
expect morph.pdb "John 1:1" \
  '<v43.1.1>In the<xm=N-DSF> beginning</xm><xm=V-IAI-3S> was</xm> the Word.'

printf 'Genesis\t1\t1\tIn the beginning<H7225> God<H430,H853> created.\n' >"$work/hebrew.tsv"
"$modbuild" bible --out "$work/hebrew.pdb" --in "$work/hebrew.tsv" --main-flags 8
expect hebrew.pdb "Gen 1:1" \
  '<v1.1.1>In the beginning <NW><xhs=H7225>H7225</xhs></NW> God <NW><xhs=H430>H430</xhs></NW> <NW>(H853)</NW> created.'
expect hebrew.pdb "Gen 1:1" \
  '<v1.1.1><xhs=H7225>In the beginning</xhs><xhs=H430> God</xhs> created.' --strongs off

# A Greek text without note links gets the Greek font tag; the verse marker makes note-link text
# read as a study note.
printf 'John\t1\t1\tEn arche<N-DSF> en<V-IAI-3S>\n' >"$work/greek.tsv"
"$modbuild" bible --out "$work/greek.pdb" --in "$work/greek.tsv" --script 3
expect greek.pdb "John 1:1" '<fg><v43.1.1>En arche<N-DSF> en<V-IAI-3S>'
"$modbuild" bible --out "$work/notes.pdb" --in "$work/greek.tsv" --script 3 --main-flags 0x10
expect notes.pdb "John 1:1" '<fr><b><xc=v43.1.1></xc><xc=N-DSF>En arche</xc><xc=V-IAI-3S> en</xc>'

printf 'Genesis\t1\t1\tIn the beginning<n=a>.\n' >"$work/publisher.tsv"
"$modbuild" bible --out "$work/publisher.pdb" --in "$work/publisher.tsv" --id 12
expect publisher.pdb "Gen 1:1" '<v1.1.1>In the beginning<xn=a> <icn=1> </xn>.'

if "$modtool" decorate "$work/strongs.pdb" "Gen 1:1" --strongs maybe 2>/dev/null; then
  fail "--strongs maybe accepted"
fi
echo "decorate tools: ok"
