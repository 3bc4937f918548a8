#!/usr/bin/env bash
# Builds the browser version into build/web/site/, the folder to serve (docs/web.md):
#   1. the browser libraries, from Debian's sources, into the cache outside the clone
#      (scripts/web/build-deps.sh; a warm cache costs nothing);
#   2. the demo songs and artwork, made by the native generators of the release build (they are
#      host tools: the page packs their output rather than running them);
#   3. the wasm game and songtool (for node), with the `web` preset, and the site around them.
# Options: --jobs N (default: up to 6 cores); --native-preset NAME (default release): the native
# build whose generators make the songs and artwork (the tests pass debug, which they have built
# already). VELMORA_WEB_DEPS=<prefix> takes libraries built elsewhere instead of step 1. The last
# line of the output is the site's path.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
native=release
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs="$2"; shift 2 ;;
    --jobs=*) jobs="${1#--jobs=}"; shift ;;
    --native-preset) native="$2"; shift 2 ;;
    --native-preset=*) native="${1#--native-preset=}"; shift ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "build.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done

export EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs
if ! command -v emcc >/dev/null; then
  echo "build.sh: emcc is missing; install Debian's emscripten (scripts/install-deps.sh)" >&2
  exit 1
fi

if [ -n "${VELMORA_WEB_DEPS:-}" ]; then
  deps="$VELMORA_WEB_DEPS"
else
  deps=$(scripts/web/build-deps.sh | tail -n 1)
fi
if [ ! -d "$deps/lib/pkgconfig" ]; then
  echo "build.sh: scripts/web/build-deps.sh did not give a library prefix (got '$deps')" >&2
  exit 1
fi

echo "build.sh: demo songs and artwork from the native $native build" >&2
cmake --preset "$native" >/dev/null
cmake --build --preset "$native" -j "$jobs" --target velmora_songs velmora_art velmora_bundle_integration >&2
native_assets="$PWD/build/$native/generated-assets"

echo "build.sh: the wasm game (libraries from $deps)" >&2
cmake --preset web -DVELMORA_WEB_DEPS="$deps" -DVELMORA_NATIVE_ASSETS="$native_assets" >/dev/null
cmake --build --preset web -j "$jobs" >&2
site="$PWD/build/web/site"
[ -f "$site/index.html" ] && [ -f "$site/velmora.wasm" ] || { echo "build.sh: $site is incomplete" >&2; exit 1; }
echo "$site"
