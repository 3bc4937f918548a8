#!/usr/bin/env bash
# CPU cost of the game's window under a virtual X server (Xvfb, llvmpipe), in one run so the
# figures compare: the idle menu (per cent of one core over SECONDS), frames per CPU-second in
# play (autoplay of a song, with and without MSAA) and the time from launch to the first frame
# shown. Optionally the same for Debian's performous, when installed, as a peer.
#   bench/window-costs.sh [BUILD_DIR] [SECONDS]     (default build/release, 20 s)
set -euo pipefail
build=${1:-build/release}; seconds=${2:-20}
game=$build/app/velmora
[ -x "$game" ] || { echo "window-costs: no game at $game; build it first (cmake --build --preset release)" >&2; exit 2; }
source "$(dirname "$0")/xvfb-scratch.sh"
export DISPLAY=$display SDL_AUDIODRIVER=dummy VELMORA_DATA_DIR=$scratch/data

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }  # user + system, in clock ticks
hz=$(getconf CLK_TCK)

# Per cent of one core used by PID over the next S seconds.
core_percent() {
  local pid=$1 s=$2 a b
  a=$(ticks "$pid"); sleep "$s"; b=$(ticks "$pid")
  awk -v a="$a" -v b="$b" -v hz="$hz" -v s="$s" 'BEGIN { printf "%.1f", (b - a) / hz / s * 100 }'
}

# Idle menu: started, the splash over, nobody touching it.
"$game" --width 540 --height 960 >"$scratch/menu.log" 2>&1 &
pid=$!
sleep 5
echo "idle menu: $(core_percent $pid "$seconds") % of a core over $seconds s"
kill $pid; wait $pid 2>/dev/null || true

[ -n "${IDLE_ONLY:-}" ] && exit 0
# Frames per CPU-second in play: autoplay of song 0 for a fixed number of frames.
play() {
  local msaa=$1 start end frames=900
  start=$(date +%s.%N)
  /usr/bin/time -f "%U %S" -o "$scratch/time" "$game" --song 0 --autoplay ${msaa:+--msaa $msaa} --frames $frames --width 1280 --height 720 \
    >"$scratch/play.log" 2>&1 || true
  awk -v f=$frames '{ printf "%.1f", f / ($1 + $2) }' "$scratch/time"
}
echo "play, default MSAA: $(play '') frames per CPU-second"
echo "play, 4x MSAA: $(play 4) frames per CPU-second"
echo "play, no MSAA: $(play 0) frames per CPU-second"

# Launch to first frame: the game's own log line says when the first frame was shown.
"$game" --verbose --frames 2 --width 540 --height 960 >"$scratch/first.log" 2>&1 || true
grep -o "first frame[^0-9]* shown [0-9.]* s after launch" "$scratch/first.log" | head -1 | sed 's/^/launch: /' || true

if command -v performous >/dev/null; then
  HOME=$scratch performous >"$scratch/performous.log" 2>&1 &
  pid=$!
  sleep 8
  echo "performous idle menu: $(core_percent $pid "$seconds") % of a core over $seconds s"
  kill $pid; wait $pid 2>/dev/null || true
fi
