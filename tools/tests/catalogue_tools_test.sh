#!/usr/bin/env bash
# modtool catalogue prints what the installer reads from a product catalogue: the sample
# catalogue over small stand-ins of its files, and catalogues that show the reader's rules.
# usage: catalogue_tools_test.sh MODBUILD MODTOOL SAMPLE_CATALOGUE
set -euo pipefail
modtool=$2
sample=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The sample catalogue: every file it names, 100 bytes each; the heading has none.
cp "$sample" "$dir/tamarwickBible.xml"
for name in WEB-zlib WEB-OT WEB-NT WEB ShortBooks Names_Dictionary DailyBible WordStudyWEB \
  WordStudy_GrkLex WordStudy_HebLex; do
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
# Each of the three device types receives the five entries and their children.
for type in 1 2 4; do
  [ "$(grep -cP "^$type\t[0-9/]+\tName\t" "$dir/out")" = 11 ]
done
grep -qxP '2\t1\tTitle\tWorld English Bible' "$dir/out"
grep -qxP '2\t1\tSplit\t1' "$dir/out"
grep -qxP '2\t1\tHasSelectedChildren\t1' "$dir/out"
grep -qxP '2\t1/2\tName\tWEB-NT.pdb' "$dir/out"
grep -qxP '2\t1/2\tChild\t1' "$dir/out"
grep -qxP '4\t3/1\tName\tNames_Dictionary.pdb' "$dir/out"
grep -qxP '4\t3/1\tFileSize\t100' "$dir/out"
grep -qxP '4\t5\tIsTitleOnly\t1' "$dir/out"
grep -qxP '4\t5\tFileSize\t0' "$dir/out"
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

# A file that is no catalogue: no entries; one that is missing: status 1.
printf 'plain text' >"$dir/plain.xml"
"$modtool" catalogue "$dir/plain.xml" >"$dir/out"
[ "$(wc -l <"$dir/out")" = 4 ]
if "$modtool" catalogue "$dir/none.xml" 2>"$dir/err"; then exit 1; fi
grep -q '^Could not open the XML file none.xml$' "$dir/err"
grep -q '^modtool: cannot open the catalogue' "$dir/err"
echo ok
