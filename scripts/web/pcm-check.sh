#!/usr/bin/env bash
# Checks that the browser build hears the same song as the desktop: decodes each file with the
# engine's decoders natively and in wasm (under node), and compares the float samples: every
# format must match bit for bit. The native side links the decoders the desktop build does
# (scripts/web/build-deps.sh --native: the browser's sources and arithmetic), or with
# VELMORA_SHARED_DECODERS=OFF Debian's own, which are let off by 2^-20 (MP3 2^-18) for their
# fast-math and x86 SIMD.
# Without files it checks the demo songs of the native debug build, and one of them re-encoded
# as FLAC, 16- and 24-bit WAV, Opus and MP3.
# When the browser build's songtool for node is there (build/web/tools/songtool/songtool.js), the
# game's own `songtool decode` (16-bit WAV) is compared with the native one's too, bit for bit.
# Usage: scripts/web/pcm-check.sh [AUDIO_FILE...]
# Prints one line per file and "N passed, N failed"; exits 1 when any file differs.
set -euo pipefail
cd "$(dirname "$0")/../.."
case "${1:-}" in -h|--help) sed -n '2,8p' "$0"; exit 0 ;; esac

export EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs
prefix=$(scripts/web/build-deps.sh | tail -1)
shared=${VELMORA_SHARED_DECODERS:-ON}
native_pc=() decoders=debian
if [ "$shared" = ON ]; then
  decoders=$(scripts/web/build-deps.sh --native | tail -1)
  native_pc=(env PKG_CONFIG_PATH="$decoders/lib/pkgconfig")
fi
out=build/web-pcm
mkdir -p "$out"

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(ls build/debug/generated-assets/Songs/*/music.* 2>/dev/null)
  if [ ${#files[@]} -eq 0 ]; then
    echo "pcm-check: no demo songs in build/debug/generated-assets/Songs (build the debug preset first)" >&2
    exit 2
  fi
  formats="$out/formats"
  if [ ! -s "$formats/song.opus" ] || [ "${files[0]}" -nt "$formats/song.opus" ]; then
    mkdir -p "$formats"
    sox "${files[0]}" -b 16 "$formats/song16.wav" trim 0 20
    sox "${files[0]}" -b 24 "$formats/song24.wav" trim 0 20
    sox "${files[0]}" -b 24 "$formats/song.flac" trim 0 20
    opusenc --quiet "$formats/song16.wav" "$formats/song.opus"
    python3 tests/web/write_mp3.py "$formats/song16.wav" "$formats/song.mp3"
  fi
  files+=("$formats"/song16.wav "$formats"/song24.wav "$formats"/song.flac "$formats"/song.opus "$formats"/song.mp3)
fi

sources=(tests/web/pcm_dump.cpp engine/audio/{AudioDecoder,SoundFile,VorbisFileCodec,OpusFileCodec,SndfileCodec}.cpp
         engine/audio/{ByteSource,ContainerCheck,AudioClip,Wav16Writer}.cpp engine/core/Printable.cpp)
libs=(sndfile vorbisfile opusfile opus)
newer() {  # true when $1 is missing or older than any of the sources
  [ -e "$1" ] || return 0
  local s; for s in "${sources[@]}" "$prefix/.complete" "$out/decoders"; do [ "$s" -nt "$1" ] && return 0; done; return 1
}
[ "$(cat "$out/decoders" 2>/dev/null)" = "$decoders" ] || echo "$decoders" > "$out/decoders"
if newer "$out/pcm_dump"; then
  echo "pcm-check: building the native decoder" >&2
  # shellcheck disable=SC2046
  c++ -std=c++20 -O2 -I. "${sources[@]}" $("${native_pc[@]}" pkg-config --cflags --libs "${libs[@]}") -o "$out/pcm_dump"
fi
if newer "$out/pcm_dump.js"; then
  echo "pcm-check: building the wasm decoder" >&2
  # shellcheck disable=SC2046
  em++ -std=c++20 -O2 -pthread -I. "${sources[@]}" \
    $(PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" pkg-config --cflags --libs "${libs[@]}") \
    -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -o "$out/pcm_dump.js"
fi

passed=0; failed=0
for file in "${files[@]}"; do
  if ! native=$("$out/pcm_dump" "$file" "$out/native.f32" 2>&1); then
    echo "FAILED  $file: native decode: $native"; failed=$((failed + 1)); continue
  fi
  if ! wasm=$(node --no-experimental-fetch "$out/pcm_dump.js" "$file" "$out/wasm.f32" 2>&1); then
    echo "FAILED  $file: wasm decode: $wasm"; failed=$((failed + 1)); continue
  fi
  tolerance=0
  # Debian's own builds: 2^-20 and, for mpg123's x86-64 synthesis filter (its own SIMD sums),
  # 2^-18, both far below a 16-bit step (2^-15).
  if [ "$shared" != ON ]; then
    case "$native" in
      *Vorbis*|*Opus*) tolerance=9.5367431640625e-07 ;;
      *MP3*) tolerance=3.814697265625e-06 ;;
    esac
  fi
  if [ "$native" = "$wasm" ] &&
     verdict=$(python3 tests/web/compare_pcm.py --tolerance "$tolerance" "$out/native.f32" "$out/wasm.f32"); then
    [ "$verdict" = identical ] && label="same   " || label="close  "
    echo "$label $file ($native): $verdict"; passed=$((passed + 1))
  else
    echo "DIFFERS $file: native '$native', wasm '$wasm'; ${verdict:-}"
    failed=$((failed + 1))
  fi
done
web_songtool=${VELMORA_WEB_SONGTOOL:-build/web/tools/songtool/songtool.js}
native_songtool=build/debug/tools/songtool/songtool
if [ -f "$web_songtool" ] && [ -x "$native_songtool" ]; then
  for file in "${files[@]}"; do
    if ! "$native_songtool" decode -q "$file" "$out/native.wav" 2>"$out/err" ||
       ! node --no-experimental-fetch "$web_songtool" decode -q "$file" "$out/wasm.wav" 2>>"$out/err"; then
      echo "FAILED  songtool decode $file: $(cat "$out/err")"; failed=$((failed + 1)); continue
    fi
    tolerance=0
    if [ "$shared" != ON ]; then
      case "$(file -bL "$file")" in *Vorbis*|*Opus*|*MPEG*|*ID3*) tolerance=1 ;; esac
    fi
    if verdict=$(python3 tests/web/compare_pcm.py --tolerance "$tolerance" "$out/native.wav" "$out/wasm.wav"); then
      echo "songtool $file: $verdict"; passed=$((passed + 1))
    else
      echo "DIFFERS songtool decode $file: $verdict"; failed=$((failed + 1))
    fi
  done
else
  echo "pcm-check: no $web_songtool (the browser build's songtool), so songtool decode is not compared" >&2
fi
rm -f "$out/native.f32" "$out/wasm.f32" "$out/native.wav" "$out/wasm.wav" "$out/err"
echo "pcm-check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
