#!/usr/bin/env bash
# Builds what playing needs (the game and its generated songs, release build) and starts the game
# from that build. Extra arguments go to the game (try --help). Without a display the game says so
# and plays the headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target velmora -j "$(nproc)"
game=build/release/app/velmora
echo "play.sh: the game is $PWD/$game"
exec "$game" "$@"
