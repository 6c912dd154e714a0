#!/usr/bin/env bash
# modtool catalogue prints what the installer reads from a product catalogue: the sample
# catalogue over small stand-ins of its files, and catalogues that show the reader's rules.
# usage: catalogue_tools_test.sh MODBUILD MODTOOL SAMPLE_CATALOGUE
set -euo pipefail
modtool=$2
sample=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The sample catalogue: every file it names, 100 bytes each; the headings have none.
cp "$sample" "$dir/tamarwickBible.xml"
for name in WEB-zlib WEB-OT WEB-NT WEB ShortBooks Names_Dictionary DailyBible MHCC_Commentary \
  RootWordsKJV RootWords_HebLex RootWords_GrkLex WordStudyWEB WordStudy_GrkLex WordStudy_HebLex \
  WEBAudio-v01001001-Gen WEBAudio-v01001002-Gen WEBAudio-v01001003-Gen; do
  head -c 100 /dev/zero >"$dir/$name.pdb"
done
"$modtool" catalogue "$dir/tamarwickBible.xml" >"$dir/out" 2>"$dir/err"
[ ! -s "$dir/err" ] || { cat "$dir/err"; exit 1; }
head -4 "$dir/out" >"$dir/head"
diff - "$dir/head" <<'END'
title: Kelvorander Sample Library Setup
web: https://kelvorander.example/
support: support@kelvorander.example
simulation: 0
END
# Each of the three device types receives the eight entries and their children.
for type in 1 2 4; do
  [ "$(grep -cP "^$type\t[0-9/]+\tName\t" "$dir/out")" = 19 ]
done
grep -qxP '2\t1\tTitle\tWorld English Bible' "$dir/out"
grep -qxP '2\t1\tSplit\t1' "$dir/out"
grep -qxP '2\t1\tHasSelectedChildren\t1' "$dir/out"
grep -qxP '2\t1/2\tName\tWEB-NT.pdb' "$dir/out"
grep -qxP '2\t1/2\tChild\t1' "$dir/out"
grep -qxP '4\t3/1\tName\tNames_Dictionary.pdb' "$dir/out"
grep -qxP '4\t3/1\tFileSize\t100' "$dir/out"
grep -qxP '4\t7\tIsTitleOnly\t1' "$dir/out"
grep -qxP '4\t7\tFileSize\t0' "$dir/out"
grep -qxP '1\t8/3\tName\tWEBAudio-v01001003-Gen.pdb' "$dir/out"
grep -qxP '1\t2\tChecked\t0' "$dir/out"

# The rules: a title reset by a later url meta, a DeviceId of 3 for every device, lists, a
# missing file once for each device's copy, an include of itself read once, a refused name.
cat >"$dir/Rules.XML" <<'END'
<Tamarwick>
 <Header><meta name='ProjectTitle' content='Rules'/><meta name="url" content="https://r.example/"/>
  <meta simulation="1"/></Header>
 <Include><IncludeFile Name="rules.xml"/></Include>
 <Exe Name="gone.exe"><meta DeviceId="1" DeviceCpu="2577" DeviceCpu="4" DeviceOsMinVersion="4.2"
   UnSupDeviceType="Smartphone"/></Exe>
 <Data Name="..\up.pdb"/>
 <Data Name="here.pdb"><meta DeviceId="3" Title="Here 1 MB"/></Data>
</Tamarwick>
END
head -c 7 /dev/zero >"$dir/HERE.pdb"
"$modtool" catalogue "$dir/rules.xml" >"$dir/out" 2>"$dir/err"
head -4 "$dir/out" >"$dir/head"
diff - "$dir/head" <<'END'
title: Tamarwick Bible Software Setup
web: https://r.example/
support: support@kelvorander.example
simulation: 1
END
grep -qxP '1\t1\tDeviceCpu\t4' "$dir/out"  # the second of two in one element
grep -qxP '1\t1\tDeviceOsMinVersion\t4.2' "$dir/out"
grep -qxP '1\t1\tUnSupDeviceType\tSmartphone' "$dir/out"
grep -qxP '1\t1\tProgram\t1' "$dir/out"
grep -qxP '2\t1\tName\there.pdb' "$dir/out"
grep -qxP '2\t1\tFileSize\t7' "$dir/out"
grep -qxP '4\t1\tSizeShown\t0' "$dir/out"
[ "$(grep -cP '\tName\t' "$dir/out")" = 4 ]
[ "$(grep -c '^File gone.exe Not Found!$' "$dir/err")" = 1 ]
grep -q "^The entry '..\\\\up.pdb' names a file outside the installer's folder; it is skipped$" "$dir/err"

# The product page of the sample catalogue on a Pocket PC: the tree with its labels and total.
head -c 3145728 /dev/zero >"$dir/WEB-zlib.pdb"
"$modtool" catalogue "$dir/tamarwickBible.xml" --device 1 --labels >"$dir/out"
diff - "$dir/out" <<'END'
1	checked	World English Bible  ----  3.0M 
1/1	checked	Old Testament and Apocrypha  ---- 100 
1/2	checked	New Testament  ---- 100 
2	unchecked	World English Bible, word-indexed  ---- 100 
3	checked	Ruth, Jonah and Philemon  ---- 100 
3/1	checked	The names in these books  ---- 100 
4	checked	A year's daily readings  ---- 100 
5	checked	Matthew Henry's Concise Commentary  ---- 100 
6	checked	King James Version with Strong's numbers  ---- 100 
6/1	checked	Strong's Hebrew dictionary  ---- 100 
6/2	checked	Strong's Greek dictionary  ---- 100 
7	checked	Word study  ---- 300 
7/1	checked	Verses with Strong's numbers  ---- 100 
7/2	checked	Greek lexicon  ---- 100 
7/3	checked	Hebrew lexicon  ---- 100 
8	checked	Genesis 1:1-3, spoken  ---- 300 
8/1	checked	Genesis 1:1  ---- 100 
8/2	checked	Genesis 1:2  ---- 100 
8/3	checked	Genesis 1:3  ---- 100 
total	 ----  3.0M 
END
# As it stands: the whole Bible, the books and their add-on, the readings, the commentary, the
# King James Version's dictionaries (the add-ons of an entry installed as a file of its own, as
# the install page walks them), the word study and the spoken verses.
"$modtool" catalogue "$dir/tamarwickBible.xml" --device 1 --check >"$dir/out"
diff - "$dir/out" <<'END'
copy WEB-zlib.pdb \My Documents\Bible
copy ShortBooks.pdb \My Documents\Bible
copy Names_Dictionary.pdb \My Documents\Bible
copy DailyBible.pdb \My Documents\Bible
copy MHCC_Commentary.pdb \My Documents\Bible
copy RootWordsKJV.pdb \My Documents\Bible
copy RootWords_HebLex.pdb \My Documents\Bible
copy RootWords_GrkLex.pdb \My Documents\Bible
copy WordStudyWEB.pdb \My Documents\Bible
copy WordStudy_GrkLex.pdb \My Documents\Bible
copy WordStudy_HebLex.pdb \My Documents\Bible
copy WEBAudio-v01001001-Gen.pdb \My Documents\Bible
copy WEBAudio-v01001002-Gen.pdb \My Documents\Bible
copy WEBAudio-v01001003-Gen.pdb \My Documents\Bible
END
# One testament out (the other is installed as a part), every other entry out, onto the card.
"$modtool" catalogue "$dir/tamarwickBible.xml" --device 4 \
  --profile 'StorageLocation=\Storage Card\My Documents\Bible' --labels --check 1/1 4 3 5 6 7 8 \
  >"$dir/out"
grep -qxP '1\tchecked\tWorld English Bible  ----  3.0M ' "$dir/out"
grep -qxP '1/1\tunchecked\t.*' "$dir/out"
grep -qxP '3/1\tunchecked\t.*' "$dir/out"
grep -qxP '7\tunchecked\tWord study ' "$dir/out"
grep -qxP 'total\t ---- 100 ' "$dir/out"
[ "$(grep -c '^copy ' "$dir/out")" = 1 ]
grep -qx 'copy WEB-NT.pdb \\Storage Card\\My Documents\\Bible' "$dir/out"
# The required Bible's question is answered Cancel, so its box stays out, but it is required:
# it is installed. With both its parts out it goes on, and installs nothing.
"$modtool" catalogue "$dir/tamarwickBible.xml" --device 1 --check 3 4 5 6 7 8 1 >"$dir/out" 2>"$dir/err"
grep -qx 'required: 1 (answered Cancel)' "$dir/err"
[ "$(cat "$dir/out")" = 'copy WEB-zlib.pdb \My Documents\Bible' ]
"$modtool" catalogue "$dir/tamarwickBible.xml" --device 1 --check 1/1 1/2 3 4 5 6 7 8 >"$dir/out"
[ ! -s "$dir/out" ]

# A Palm user with a card chosen: a plain entry goes to the card, one forced to main memory to
# main memory, one forced onto a card to the card beside a main memory chosen.
cat >"$dir/palm.xml" <<'END'
<Tamarwick>
 <Data Name="a.pdb"/>
 <Data Name="b.pdb"><meta ForceToPalmMainMemory="1"/></Data>
 <Data Name="c.pdb"><meta ForceToPalmStorageCard="1"/></Data>
 <Exe Name="Reader.ini"><meta DeviceCpu="2577" DeviceOsMaxVersion="9" DeviceId="1"/></Exe>
 <Exe Name="Other.ini"><meta DeviceId="1"/></Exe>
 <Data Name="Sans.TTF"><meta DeviceId="1" DestPath="\My Documents"/></Data>
</Tamarwick>
END
for name in a b c; do printf x >"$dir/$name.pdb"; done
printf x >"$dir/Reader.ini"
printf x >"$dir/Other.ini"
printf x >"$dir/Sans.TTF"
"$modtool" catalogue "$dir/palm.xml" --device 2 --profile PalmTarget=card --check >"$dir/out"
diff - "$dir/out" <<'END'
queue a.pdb card
queue b.pdb main
queue c.pdb card
END
"$modtool" catalogue "$dir/palm.xml" --device 2 --profile PalmTarget=main+card --check >"$dir/out"
[ "$(tr '\n' ' ' <"$dir/out")" = 'queue a.pdb main queue b.pdb main queue c.pdb card ' ]
# On a Pocket PC: the program that names no processor is dropped, a font goes to the fonts
# folder; without the handheld's information both programs stay.
"$modtool" catalogue "$dir/palm.xml" --device 1 --check >"$dir/out"
grep -qx 'appmgr Reader.ini' "$dir/out"
if grep -q Other.ini "$dir/out"; then exit 1; fi
grep -qx 'copy Sans.TTF \\Windows\\Fonts' "$dir/out"
"$modtool" catalogue "$dir/palm.xml" --device 1 --profile ProcessorType=4 --labels >"$dir/out"
if grep -q Reader.ini "$dir/out"; then exit 1; fi
"$modtool" catalogue "$dir/palm.xml" --device 1 --profile InformationRead=0 --check >"$dir/out"
grep -qx 'appmgr Other.ini' "$dir/out"
# Nothing checked: the message that keeps the page.
"$modtool" catalogue "$dir/palm.xml" --device 2 --check 1 2 3 >"$dir/out"
[ "$(cat "$dir/out")" = 'You must specify at least one file to install or press cancel!' ]
if "$modtool" catalogue "$dir/palm.xml" --device 3 --labels 2>/dev/null; then exit 1; fi
if "$modtool" catalogue "$dir/palm.xml" --device 1 --profile Colour=blue --labels 2>/dev/null; then
  exit 1
fi
if "$modtool" catalogue "$dir/palm.xml" --device 1 --check 9 2>/dev/null; then exit 1; fi

# A file that is no catalogue: no entries; one that is missing: status 1.
printf 'plain text' >"$dir/plain.xml"
"$modtool" catalogue "$dir/plain.xml" >"$dir/out"
[ "$(wc -l <"$dir/out")" = 4 ]
if "$modtool" catalogue "$dir/none.xml" 2>"$dir/err"; then exit 1; fi
grep -q '^Could not open the XML file none.xml$' "$dir/err"
grep -q '^modtool: cannot open the catalogue' "$dir/err"
echo ok
