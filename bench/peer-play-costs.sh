#!/usr/bin/env bash
# Frames per CPU-second in play, Velmora against Debian's performous (a peer, installed for the
# measurement only), in one virtual X server (Xvfb 1280 x 720, llvmpipe) and one run so the figures
# compare. Frames are counted by Mesa's own HUD (GALLIUM_HUD=fps, one sample a second, dumped to a
# file), so both games are counted the same way; CPU time is read from /proc over the same window.
# performous sings a one-song folder made here: an UltraStar notes.txt over our First Light music,
# started from its song screen with Enter (xdotool).
#   bench/peer-play-costs.sh [BUILD_DIR] [SECONDS]     (default build/release, 20 s)
set -euo pipefail
build=${1:-build/release}; seconds=${2:-20}
game=$build/app/velmora
music=$build/generated-assets/Songs/first-light/music.ogg
[ -x "$game" ] || { echo "peer-play-costs: no game at $game; build it first" >&2; exit 2; }
[ -f "$music" ] || { echo "peer-play-costs: no $music; build the assets first" >&2; exit 2; }
peer=$(command -v performous || echo /usr/games/performous)
[ -x "$peer" ] || { echo "peer-play-costs: performous is not installed (apt-get install performous)" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "peer-play-costs: needs xdotool to start the peer's song" >&2; exit 2; }

source "$(dirname "$0")/xvfb-scratch.sh"
export DISPLAY=$display SDL_AUDIODRIVER=dummy GALLIUM_HUD=fps GALLIUM_HUD_PERIOD=1
hz=$(getconf CLK_TCK)

mkdir -p "$scratch/songs/first-light" "$scratch/home"
cp "$music" "$scratch/songs/first-light/music.ogg"
awk 'BEGIN {
  print "#TITLE:First Light"; print "#ARTIST:Velmora"; print "#MP3:music.ogg"; print "#BPM:120"; print "#GAP:1000"
  t = 0
  for (i = 0; i < 300; ++i) { printf ": %d 2 %d la\n", t, 60 + i % 7; t += 4; if (i % 8 == 7) { printf "- %d\n", t; t += 2 } }
  print "E" }' >"$scratch/songs/first-light/notes.txt"

# Frames per CPU-second of PID over the next SECONDS, its HUD samples going to file HUD.
measure() {
  local pid=$1 hud=$2 n0 c0 c1 n1
  n0=$(wc -l <"$hud"); c0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$seconds"
  c1=$(awk '{print $14 + $15}' "/proc/$pid/stat"); n1=$(wc -l <"$hud")
  sed -n "$((n0 + 1)),${n1}p" "$hud" | awk -v c=$((c1 - c0)) -v hz="$hz" -v w="$seconds" \
    '{ s += $1; n++ } END { printf "mean %.1f fps, %.1f CPU-s: %.1f frames per CPU-second\n", s / n, c / hz, s / n * w / (c / hz) }'
}

mkdir -p "$scratch/hud-peer"
HOME=$scratch/home GALLIUM_HUD_DUMP_DIR=$scratch/hud-peer "$peer" "$scratch/songs" >"$scratch/peer.log" 2>&1 &
pid=$!
sleep 8
xdotool key --window "$(xdotool search --name . | head -1)" Return
sleep 4
echo "performous, in play: $(measure $pid "$scratch/hud-peer/fps")"
kill $pid; wait $pid 2>/dev/null || true

for msaa in "" 4; do
  rm -rf "$scratch/hud" "$scratch/data"; mkdir -p "$scratch/hud" "$scratch/data"
  VELMORA_DATA_DIR=$scratch/data GALLIUM_HUD_DUMP_DIR=$scratch/hud "$game" --song 0 --autoplay --width 1280 --height 720 \
    --prefs "$scratch/data/p.json" ${msaa:+--msaa $msaa} >"$scratch/game.log" 2>&1 &
  pid=$!
  sleep 8
  echo "velmora${msaa:+ --msaa $msaa}, in play: $(measure $pid "$scratch/hud/fps")"
  kill $pid; wait $pid 2>/dev/null || true
done
