#!/usr/bin/env bash
# Builds the game (release) and starts it in a window. Extra arguments go to the game (try --help).
# With no display to open a window on, it runs the headless build instead and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
game=build/release/app/velmora
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "play.sh: no display found, so this runs the headless build with the autoplay."
  echo "play.sh: for a window run it from a desktop session, or: xvfb-run -a scripts/play.sh"
  exec "$game" --headless --autoplay "$@"
fi
exec "$game" "$@"
