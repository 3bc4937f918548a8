#!/usr/bin/env bash
# Fuzzes one reader of outside input with libFuzzer (clang build, address + undefined-behaviour
# sanitizers), or replays every saved input of every target.
#
#   scripts/fuzz.sh TARGET SECONDS [LIBFUZZER_OPTION...]   fuzz TARGET for SECONDS (stops early at
#                                                           a finding, or at -runs=N if given)
#   scripts/fuzz.sh --replay                               build every target, run each saved input once
#   scripts/fuzz.sh --list                                 the targets
#
# Targets are tests/fuzz/targets/<TARGET>.cpp. Seeds come from tests/fuzz/seeds/<TARGET>, past
# findings from tests/fuzz/crashes/<TARGET> (add the input there once the fault is fixed; every
# build replays it from then on), and for chart_reader the demo songs' charts of any build. The
# growing corpus lives in build/fuzz/corpus/<TARGET>, findings in build/fuzz/findings/<TARGET>.
# Limits per input: 20 s and 1.5 GB, as the game promises for any file.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; }
targets() { for f in tests/fuzz/targets/*.cpp; do basename "$f" .cpp; done; }
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))

build() {
  command -v clang++-14 >/dev/null || { echo "fuzz.sh: clang++-14 is missing; run scripts/install-deps.sh" >&2; exit 1; }
  mkdir -p build/fuzz
  # Several targets may be fuzzed at once; their builds of the shared tree take turns.
  (
    flock 9
    cmake --preset fuzz >/dev/null
    cmake --build build/fuzz -j "$jobs" --target "$@"
  ) 9>build/fuzz/.build-lock
}

saved_inputs() {
  local target=$1
  for dir in "tests/fuzz/seeds/$target" "tests/fuzz/crashes/$target"; do
    [ -d "$dir" ] && find "$dir" -type f
  done
  if [ "$target" = chart_reader ]; then
    find build/*/generated-assets/Songs -name chart.json 2>/dev/null || true
  fi
}

case "${1:-}" in
  ""|-h|--help) usage; exit 0 ;;
  --list) targets; exit 0 ;;
  --replay)
    mapfile -t all < <(targets)
    build "${all[@]/#/fuzz_}"
    for target in "${all[@]}"; do
      mapfile -t inputs < <(saved_inputs "$target")
      echo "== $target: ${#inputs[@]} saved inputs"
      status=0
      build/fuzz/tests/fuzz/"fuzz_$target" -rss_limit_mb=1536 -timeout=20 "${inputs[@]}" >build/fuzz/replay.log 2>&1 || status=$?
      grep -v "^Running:\|^Executed \|^INFO:\|^\*\*\*" build/fuzz/replay.log || true
      [ "$status" -eq 0 ] || { echo "fuzz.sh: $target failed on a saved input (see above)" >&2; exit 1; }
    done
    exit 0 ;;
esac

target=$1
seconds=${2:?"fuzz.sh: give the seconds to run (see --help)"}
shift 2
[ -f "tests/fuzz/targets/$target.cpp" ] || { echo "fuzz.sh: no target '$target'; targets: $(targets | tr '\n' ' ')" >&2; exit 2; }
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "fuzz.sh: SECONDS must be a whole number, not '$seconds'" >&2; exit 2; }

build "fuzz_$target"
corpus=build/fuzz/corpus/$target
findings=build/fuzz/findings/$target
mkdir -p "$corpus" "$findings"
saved_inputs "$target" | while read -r input; do cp -n "$input" "$corpus/$(basename "$(dirname "$input")")-$(basename "$input")"; done

echo "== fuzzing $target for $seconds s (corpus $corpus, findings in $findings)"
status=0
build/fuzz/tests/fuzz/"fuzz_$target" "$corpus" -max_total_time="$seconds" -rss_limit_mb=1536 -timeout=20 \
  -artifact_prefix="$findings/" -print_final_stats=1 "$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "fuzz.sh: $target found a problem; the input is in $findings/ (once fixed, copy it to tests/fuzz/crashes/$target/)" >&2
fi
exit "$status"
