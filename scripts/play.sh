#!/usr/bin/env bash
# Builds what playing needs (the game and its generated songs, release build) and starts the game
# from that build. Extra arguments go to the game (try --help).
# With no display to open a window on, it runs the headless build instead and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target velmora -j "$(nproc)"
game=build/release/app/velmora
echo "play.sh: the game is $PWD/$game"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "play.sh: no display found, so this runs the headless build with the autoplay."
  echo "play.sh: for a window run it from a desktop session, or: xvfb-run -a scripts/play.sh"
  exec "$game" --headless --autoplay "$@"
fi
exec "$game" "$@"
