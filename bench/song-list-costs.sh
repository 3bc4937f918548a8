#!/usr/bin/env bash
# What the song list costs with many player's songs, drawn offscreen by the desktop build: for 0,
# 500 and 2,000 song folders (the 2,000-song test's kind: a chart.json and a linked music.ogg each),
# the peak memory (RSS) of a second start run for 300 frames (5 s: a scan that outlasts half a
# second goes on beside the menu, and its songs are listed before the end) and the time to the
# first game frame; the memory per song over the run with none; then, with 2,000 songs, the frame costs
# while the list is scrolled to its end by the mouse wheel (docs/scripts/long-song-list.txt).
#   bench/song-list-costs.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
build=${1:-build/release}
game=$build/app/velmora
demo=$build/generated-assets/Songs/first-light
[ -x "$game" ] || { echo "song-list-costs: no game at $game; build it first" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

make_songs() {  # $1: folder, $2: how many
  mkdir -p "$1"
  python3 - "$demo" "$1" "$2" <<'PY'
import json, os, sys
demo, out, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
chart = json.load(open(os.path.join(demo, "chart.json")))
for i in range(1, n + 1):
    song = os.path.join(out, "song%d" % (10000 + i))
    os.makedirs(song, exist_ok=True)
    os.link(os.path.join(demo, "music.ogg"), os.path.join(song, "music.ogg"))
    chart["title"] = "Track %d" % i
    k = n - i
    chart["artist"] = "Band " + chr(97 + k // 676 % 26) + chr(97 + k // 26 % 26) + chr(97 + k % 26)
    json.dump(chart, open(os.path.join(song, "chart.json"), "w"))
PY
}

run() {  # $1: data folder, then the game's options; prints "peak-KB first-frame-s"
  local data=$1; shift
  VELMORA_DATA_DIR=$data /usr/bin/time -f "%M" -o "$data/rss" "$game" --verbose --hidden --width 1280 --height 720 \
    --prefs "$data/prefs.json" "$@" >"$data/log" 2>&1 || true
  local first
  first=$(sed -n 's/.*first game frame shown \([0-9.]*\) s after launch.*/\1/p' "$data/log" | head -1)
  echo "$(cat "$data/rss") ${first:-?}"
}

declare -A rss
for n in 0 500 2000; do
  data=$scratch/data$n
  mkdir -p "$data"
  make_songs "$scratch/songs$n" "$n"
  run "$data" --song-dir "$scratch/songs$n" --frames 3 >/dev/null  # the first start fills the cache
  read -r kb seconds < <(run "$data" --song-dir "$scratch/songs$n" --frames 300)
  rss[$n]=$kb
  echo "songs $n: second start, peak RSS $kb KB over 300 frames, first menu frame $seconds s after launch"
done
for n in 500 2000; do
  awk -v a="${rss[0]}" -v b="${rss[$n]}" -v n="$n" 'BEGIN { printf "memory per song listed (%d over 0): %.1f KB\n", n, (b - a) / n }'
done

# Scrolling 2,000 rows: the script's wheel steps to the list's end, without the level it then plays.
head -n -3 docs/scripts/long-song-list.txt >"$scratch/scroll.txt"
data=$scratch/data2000
VELMORA_DATA_DIR=$data "$game" --verbose --hidden --width 1280 --height 720 --prefs "$data/prefs.json" \
  --song-dir "$scratch/songs2000" --script "$scratch/scroll.txt" --frames 400 >"$data/scroll.log" 2>&1 || true
grep -o "Desktop: [0-9]* frames; average work [0-9.]* ms.*draw calls per frame[^;]*" "$data/scroll.log" | sed 's/^/scrolling 2,000 songs: /' || true
