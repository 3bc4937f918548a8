#!/usr/bin/env bash
# Soak test under the sanitizer build (address, leaks, undefined behaviour): N headless autoplay
# runs over every song, each missing one chip and pressing continue, then M menu/level scene
# switches in one process. Prints every sanitizer report, every error line, each run's peak
# memory and the growth from the first runs to the last, and the scene switches' memory growth.
#
#   scripts/soak.sh [--runs N] [--switches M] [--preset asan|debug|release] [--song-dir DIR]
#                                                               (defaults 60, 500, asan)
# --song-dir: every run also scans DIR as a player's song folder (repeatable); its problems are
# counted apart from other error lines (a folder of bad songs gives the same lines every run).
#
# Exit status 0 when every run ended at its result screen with no sanitizer report, 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=60 switches=500 preset=asan
songDirs=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=${2:?}; shift 2 ;;
    --switches) switches=${2:?}; shift 2 ;;
    --preset) preset=${2:?}; shift 2 ;;
    --song-dir) songDirs+=(--song-dir "${2:?}"); shift 2 ;;
    -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "soak.sh: unknown option $1 (try --help)" >&2; exit 2 ;;
  esac
done
[[ "$runs" =~ ^[0-9]+$ && "$switches" =~ ^[0-9]+$ ]] || { echo "soak.sh: --runs and --switches take whole numbers" >&2; exit 2; }

jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
cmake --preset "$preset" >/dev/null
cmake --build "build/$preset" -j "$jobs" --target velmora velmora_songs test_helper_scene_switches >/dev/null
game=build/$preset/app/velmora
songs=$(find assets/Tracks -name '*.json' | wc -l)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1

failed=0 reports=0 errors=0 songLines=0
peaks=()
echo "== $runs autoplay runs over $songs songs ($preset build)"
for ((i = 0; i < runs; ++i)); do
  song=$((i % songs))
  miss=$((1 + (i * 7) % 40))
  log=$work/run-$i.log
  status=0
  /usr/bin/time -f "peak %M" -o "$work/time-$i" env VELMORA_DATA_DIR="$work/data-$i" \
    "$game" --headless --autoplay --song "$song" --miss-at "$miss" --continue --prefs "$work/data-$i/prefs.json" "${songDirs[@]}" \
    >"$work/out-$i" 2>"$log" || status=$?
  peak=$(sed -n 's/^peak //p' "$work/time-$i" | tail -n 1)
  peaks+=("${peak:-0}")
  sanitizer=$(grep -cE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$log" || true)
  lines=$(grep -avE "^\s*$" "$log" | grep -avE "^\[error\] songs: |^velmora: songs" | grep -acvE "^(==|    #|SUMMARY|Direct leak|Indirect leak)" || true)
  songLines=$((songLines + $(grep -acE "^\[error\] songs: " "$log" || true)))
  if [ "$status" -ne 0 ] || [ "$sanitizer" -ne 0 ] || ! grep -q '"resultScreen":true' "$work/out-$i"; then
    failed=$((failed + 1))
    echo "run $i (song $song, miss at $miss): exit $status, $sanitizer sanitizer reports"
    grep -E "ERROR|runtime error|SUMMARY|velmora:" "$log" | head -n 5 | sed 's/^/    /'
  fi
  reports=$((reports + sanitizer))
  errors=$((errors + lines))
  rm -rf "$work/data-$i"
done

# Growth: the mean peak of the last tenth of the runs against the first tenth.
tenth=$(( runs >= 10 ? runs / 10 : 1 ))
first=0 last=0
for ((i = 0; i < tenth && i < runs; ++i)); do first=$((first + peaks[i])); last=$((last + peaks[runs - 1 - i])); done
if [ "$runs" -gt 0 ]; then
  echo "runs: $runs, failed $failed, sanitizer reports $reports, other stderr lines $errors, song-folder problems $songLines ($((songLines / runs)) a run)"
  echo "peak memory per run: first runs $((first / tenth)) KB, last runs $((last / tenth)) KB, growth $(((last - first) / tenth)) KB"
fi

echo "== $switches menu/level scene switches in one process"
status=0
# A small quarantine: the sanitizer's store of freed memory would otherwise count as growth.
env ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=8 VELMORA_DATA_DIR="$work/switches" \
  "build/$preset/tests/test_helper_scene_switches" "$switches" "$work/switches/prefs.json" \
  >"$work/switches.out" 2>"$work/switches.log" || status=$?
cat "$work/switches.out"
sanitizer=$(grep -cE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$work/switches.log" || true)
echo "scene switches: exit $status, sanitizer reports $sanitizer"
grep -E "ERROR|runtime error|SUMMARY" "$work/switches.log" | head -n 5 | sed 's/^/    /' || true
[ "$status" -eq 0 ] && [ "$sanitizer" -eq 0 ] || failed=$((failed + 1))

[ "$failed" -eq 0 ]
