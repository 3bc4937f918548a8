#!/usr/bin/env bash
# The first and second listing of N StepMania songs, this game's scan against Debian's performous
# (a peer game, `apt-get install performous`) on the same folder, runs interleaved on one machine.
# Prints each run's seconds and the ratios. The songs are .sm charts (chartfixtures) over copies of
# the demo songs' audio, made once in a scratch folder.
set -euo pipefail

usage() {
  cat <<'USAGE'
Usage: scripts/song-scan-vs-performous.sh [--songs N] [--runs R] [--build DIR] [--keep DIR]
  --songs N    songs to list (default 500)
  --runs R     interleaved rounds (default 3)
  --build DIR  the build folder with bench/bench_song_scan and tools/chartfixtures (default build/debug)
  --keep DIR   make the songs in DIR and keep them (default: a scratch folder, removed at the end)
Needs performous (/usr/games/performous) and Xvfb for its window.
USAGE
}

songs=500 runs=3 build=build/debug keep=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --songs) songs="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "unknown option $1" >&2; usage >&2; exit 2 ;;
  esac
done
command -v /usr/games/performous >/dev/null || { echo "performous is not installed (apt-get install performous)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (apt-get install xvfb)" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/song-scan.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
library="${keep:-$scratch/songs}"
demo="$build/generated-assets/Songs"
if [[ ! -d "$library" || $(ls "$library" | wc -l) -ne $songs ]]; then
  rm -rf "$library"; mkdir -p "$library"
  names=(first-light night-drive neon-tide slow-bloom storm-run)
  for name in "${names[@]}"; do
    "$build/tools/chartfixtures/chartfixtures" --audio "$demo/$name/music.ogg" --bpm 112 --out "$scratch/fx-$name" >/dev/null
  done
  for ((i = 1; i <= songs; i++)); do
    name=${names[$((i % 5))]}
    folder=$(printf "%s/song%04d" "$library" "$i")
    mkdir -p "$folder"
    cp "$scratch/fx-$name/sm-song/music.ogg" "$folder/"
    sed "s/#TITLE:.*/#TITLE:Song $i;/" "$scratch/fx-$name/sm-song/song.sm" >"$folder/song.sm"
  done
fi

# performous draws a window: one Xvfb of our own for all its runs, stopped at the end.
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$scratch"' EXIT
sleep 1

# performous: seconds from its start to "Done Loading" (the list complete), with a fresh home
# (first start) or the one its cache was written to (second).
performous_seconds() {
  local home="$1" log="$scratch/performous.log"
  mkdir -p "$home"
  : >"$log"
  local start; start=$(date +%s.%N)
  HOME="$home" DISPLAY="$display" SDL_AUDIODRIVER=dummy /usr/games/performous --log notice "$library" >"$log" 2>&1 &
  local game=$!
  local waited=0
  until grep -q "Done Loading" "$log" 2>/dev/null; do
    sleep 0.02
    waited=$((waited + 1))
    if ((waited > 15000)) || ! kill -0 "$game" 2>/dev/null; then echo "performous did not finish listing; see $log" >&2; exit 1; fi
  done
  local end; end=$(date +%s.%N)
  # Its cache is written right after the list: wait for that before stopping it.
  for ((k = 0; k < 500; k++)); do grep -q "Done Caching" "$log" && break; sleep 0.02; done
  kill -TERM "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  echo "$end - $start" | bc -l
}

echo "listing $songs StepMania songs, $runs rounds"
for ((r = 1; r <= runs; r++)); do
  line=$("$build/bench/bench_song_scan" --songs "$library" --data "$scratch/velmora-data")
  ours_first=$(sed -E 's/.*first start ([0-9.]+) s.*/\1/' <<<"$line")
  ours_second=$(sed -E 's/.*second start ([0-9.]+) s.*/\1/' <<<"$line")
  rm -rf "$scratch/performous-home"
  peer_first=$(performous_seconds "$scratch/performous-home")
  peer_second=$(performous_seconds "$scratch/performous-home")
  printf "round %d: velmora first %.3f s, second %.3f s; performous first %.3f s, second %.3f s; ratio first %.2f, second %.2f\n" \
    "$r" "$ours_first" "$ours_second" "$peer_first" "$peer_second" \
    "$(echo "$ours_first / $peer_first" | bc -l)" "$(echo "$ours_second / $peer_second" | bc -l)"
done
echo "(ratio below 1: this game lists the songs faster; load $(cut -d' ' -f1 /proc/loadavg))"
