#!/usr/bin/env bash
# Builds what playing needs (the game and its generated songs, release build) and starts the game
# from that build. Extra arguments go to the game (try --help). Without a display the game says so
# and plays the headless demo.
#
#   scripts/play.sh --web [--port N]   builds the browser version (scripts/web/build.sh) and serves
#                                      it on 127.0.0.1 (the URL is printed; Ctrl+C stops it)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--web" ]; then
  shift
  port=8080
  while [ $# -gt 0 ]; do
    case "$1" in
      --port) port="$2"; shift 2 ;;
      --port=*) port="${1#--port=}"; shift ;;
      *) echo "play.sh: --web takes only --port N (got $1)" >&2; exit 2 ;;
    esac
  done
  # The browser toolchain and test tools (emscripten, chromium) come with their own installer.
  if [ -x scripts/web/install-deps.sh ]; then scripts/web/install-deps.sh; fi
  site=$(scripts/web/build.sh | tail -n 1)
  echo "play.sh: serving $site; open the URL below in a browser (Ctrl+C stops the server)"
  exec python3 scripts/web/serve.py --port "$port" "$site"
fi
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target velmora -j "$(nproc)"
game=build/release/app/velmora
echo "play.sh: the game is $PWD/$game"
exec "$game" "$@"
