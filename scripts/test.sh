#!/usr/bin/env bash
# Builds and runs every test: the debug build, then the browser build and its tests in chromium
# (scripts/web/test.sh), then the sanitizer build (address + undefined behaviour), then the fuzz
# targets (clang, libFuzzer) over their seeds and every past finding.
# Usage: scripts/test.sh [--quick] [--no-web]
#   --quick skips the sanitizer and fuzz builds; --no-web skips the browser build and its tests
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
web=1
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 ;;
    --no-web) web=0 ;;
    -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
    *) echo "test.sh: unknown option $arg (try --help)" >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh
jobs=$(nproc)
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
# The compiler cache lets a run in a fresh clone (as CI's) reuse what an earlier run compiled:
# paths under the clone are hashed relative to it. New build folders pick the launcher up.
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-12G}"
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi

build_and_test() {
  echo "== $1 build"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
  echo "== $1 tests"
  ctest --preset "$1" -j "$jobs"
}

build_and_test debug
if [ "$web" -eq 1 ]; then
  # The browser build is compared with the debug build's headless game and demo songs.
  if [ ! -x scripts/web/build.sh ]; then
    echo "test.sh: scripts/web/build.sh is missing, so the browser build cannot be tested (--no-web skips it)" >&2
    exit 1
  fi
  scripts/web/install-deps.sh
  echo "== web build"
  site=$(scripts/web/build.sh --jobs "$jobs" --native-preset debug | tail -1)
  scripts/web/test.sh "$site"
fi
[ "$quick" -eq 1 ] || build_and_test asan
if [ "$quick" -eq 0 ]; then
  echo "== fuzz targets over their saved inputs"
  scripts/fuzz.sh --replay
fi
