#!/usr/bin/env bash
# Builds and runs every test: the debug build, then the sanitizer build (address + undefined behaviour),
# then the fuzz targets (clang, libFuzzer) over their seeds and every past finding.
# Usage: scripts/test.sh [--quick]   (--quick skips the sanitizer and fuzz builds)
set -euo pipefail
cd "$(dirname "$0")/.."

quick=0
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 ;;
    -h|--help) sed -n '2,4p' "$0"; exit 0 ;;
    *) echo "test.sh: unknown option $arg (try --help)" >&2; exit 2 ;;
  esac
done

scripts/install-deps.sh
jobs=$(nproc)
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen

presets=(debug)
[ "$quick" -eq 1 ] || presets+=(asan)
for preset in "${presets[@]}"; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
if [ "$quick" -eq 0 ]; then
  echo "== fuzz targets over their saved inputs"
  scripts/fuzz.sh --replay
fi
