#!/usr/bin/env bash
# modtool clip plays a clip through the reader's clip player into a WAV file whose length is the
# clip's: a tone of clipenc's stored in a part file by modbuild (at the offset its header keeps),
# behind other data at a given offset, a file that holds no clip, and the sample library's
# spoken verses.
# usage: clip_tools_test.sh MODBUILD MODTOOL (clipenc beside modbuild)
set -euo pipefail
source "$(dirname "$0")/tools_test_setup.sh" "$@"
clipenc=$(dirname "$modbuild")/clipenc

# check WAV FRAMES RATE CHANNELS: the WAVE file holds that many frames of 16-bit PCM.
check() {
  local size data
  size=$(stat -c %s "$1")
  data=$(($2 * $4 * 2))
  [ "$size" -eq $((44 + data)) ] || fail "$1: $size bytes, expected $((44 + data))"
  [ "$(head -c 4 "$1")" = RIFF ] || fail "$1: no RIFF header"
  # The data chunk's size (bytes 40-43, little-endian) and the rate (24-27).
  [ "$(od -An -tu4 -j40 -N4 "$1" | tr -d ' ')" -eq "$data" ] || fail "$1: wrong data size"
  [ "$(od -An -tu4 -j24 -N4 "$1" | tr -d ' ')" -eq "$3" ] || fail "$1: wrong rate"
}

# A tone of 1.5 s, 33075 frames at 22050 Hz.
"$clipenc" tone "$work/tone.ogg" --seconds 1.5 --rate 22050
mkdir "$work/parts"
"$modbuild" part --out-dir "$work/parts" --base Tone --kind v --book 1 --chapter 1 --verse 1 \
  --short-name Gen --clip "$work/tone.ogg"
part=$work/parts/Tone-v01001001-Gen.pdb
# The clip is record 1: the part's header keeps its offset.
offset=$("$modtool" pdb "$part" | awk '$1 == "record" && $2 == 1 { print $4 }')
expected="offset: $offset
length: 1500 ms
rate: 22050
channels: 1
frames: 33075
wav length: 1500 ms"
actual=$("$modtool" clip "$part" "$work/part.wav")
[ "$actual" = "$expected" ] || fail "part file: got '$actual', expected '$expected'"
check "$work/part.wav" 33075 22050 1

# Stereo at 44100 Hz behind 4000 bytes of other data.
"$clipenc" tone "$work/stereo.ogg" --seconds 2 --rate 44100 --channels 2
{ head -c 4000 /dev/zero | tr '\0' 'Z'; cat "$work/stereo.ogg"; } >"$work/behind.bin"
actual=$("$modtool" clip "$work/behind.bin@4000" "$work/behind.wav")
expected="offset: 4000
length: 2000 ms
rate: 44100
channels: 2
frames: 88200
wav length: 2000 ms"
[ "$actual" = "$expected" ] || fail "offset 4000: got '$actual', expected '$expected'"
check "$work/behind.wav" 88200 44100 2
"$modtool" clip "$work/stereo.ogg" "$work/plain.wav" >/dev/null
cmp -s "$work/plain.wav" "$work/behind.wav" || fail "the clip behind other data sounds different"

# No clip: a text file, an offset past the first header, an offset above 16 bits.
printf 'no clip here' >"$work/text.ogg"
for arg in "$work/text.ogg" "$part@$((offset + 10))"; do
  if "$modtool" clip "$arg" "$work/none.wav" 2>"$work/err"; then fail "$arg played"; fi
  grep -q "no Ogg Vorbis clip in" "$work/err" || fail "$arg: $(cat "$work/err")"
done
if "$modtool" clip "$work/stereo.ogg@65536" "$work/none.wav" 2>/dev/null; then
  fail "offset 65536 taken"
fi
# The sample library's spoken verses: three verse parts whose clips are as long as the speech.
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$(dirname "$modbuild")/.." && pwd)
"$top/scripts/sample-library" --build "$build" "$work/root" WEBAudio
library=$("$modtool" library "$work/root")
for verse in 1 2 3; do
  name=WEBAudio-v0100100$verse-Gen.pdb
  grep -q $'\t'"$name"$'\tWEBAudio$' <<<"$library" || fail "$name not listed: $library"
  text=$(awk -F'\t' -v verse="$verse" '$1 == "Genesis" && $2 == 1 && $3 == verse { print $4 }' \
    "$top/samples/web/web.tsv")
  printf '%s\n' "$text" | espeak-ng --stdin -v en-us -s 150 -w "$work/speech.wav"
  frames=$((($(stat -c %s "$work/speech.wav") - 44) / 2))
  out=$("$modtool" clip "$work/root/My Documents/Bible/$name" "$work/verse.wav")
  grep -qx "frames: $frames" <<<"$out" || fail "$name: $out, the speech has $frames frames"
  grep -qx "length: $((frames * 1000 / 22050)) ms" <<<"$out" || fail "$name: $out"
done
echo "clip tools test passed"
