#!/usr/bin/env bash
# Compares what the game plays (songtool decode) with each format's reference decoder, sample for
# sample, at 16 bits: oggdec (Vorbis), flac -d (FLAC), opusdec --no-dither (Opus, at its
# own 48 kHz), mpg123 -w (MP3). 24-bit sources differ only by sox's own rounding to 16 bits.
# WAV files are compared with sox's plain read (no dither) when they are 8- or 16-bit (8 bits widen
# exactly). Symbolic links are followed.
#   scripts/compare-decoders.sh [--songtool PATH] FILE...
# Prints one line per file (identical / DIFFERENT / skipped and why) and a summary; exits 1 when
# any file differs or fails to decode.
set -uo pipefail

songtool="build/release/tools/songtool/songtool"
if [ "${1:-}" = "--songtool" ]; then songtool="$2"; shift 2; fi
if [ ! -x "$songtool" ]; then echo "compare-decoders: $songtool not built (cmake --build build/release --target songtool)" >&2; exit 2; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
same=0; different=0; skipped=0; failed=0

raw() { sox -D "$1" -t raw -e signed -b 16 "$2" 2>/dev/null; }

for file in "$@"; do
  ours="$work/ours.wav"; ref="$work/ref.wav"
  rm -f "$ours" "$ref"
  case "$(file -bL "$file")" in
    *Vorbis*) reference=(oggdec -Q -o "$ref" "$file") ;;
    *FLAC*) reference=(flac -d -s -f -o "$ref" "$file") ;;
    *Opus*) reference=(opusdec --quiet --rate 48000 --no-dither "$file" "$ref") ;;
    *MPEG*layer\ III*|*MPEG\ ADTS*|*ID3*) reference=(mpg123 -q -w "$ref" "$file") ;;
    *WAVE*16\ bit*|*WAVE*8\ bit*) reference=(sox -D "$file" -b 16 "$ref") ;;
    *) echo "skipped    $file ($(file -bL "$file" | cut -c1-60))"; skipped=$((skipped + 1)); continue ;;
  esac
  if ! "$songtool" decode -q "$file" "$ours" 2>"$work/err"; then
    echo "FAILED     $file: $(cat "$work/err")"; failed=$((failed + 1)); continue
  fi
  if ! "${reference[@]}" >/dev/null 2>&1; then
    echo "skipped    $file (the reference decoder ${reference[0]} refused it)"; skipped=$((skipped + 1)); continue
  fi
  raw "$ours" "$work/ours.raw"; raw "$ref" "$work/ref.raw"
  if cmp -s "$work/ours.raw" "$work/ref.raw"; then
    echo "identical  $file ($(stat -c %s "$work/ours.raw") bytes of PCM, ${reference[0]})"; same=$((same + 1))
  else
    echo "DIFFERENT  $file (${reference[0]}: $(stat -c %s "$work/ref.raw") bytes, ours $(stat -c %s "$work/ours.raw"))"
    different=$((different + 1))
  fi
done
echo "compare-decoders: $same identical, $different different, $failed failed, $skipped skipped"
[ "$different" -eq 0 ] && [ "$failed" -eq 0 ]
