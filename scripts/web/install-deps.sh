#!/usr/bin/env bash
# Installs the Debian packages the browser build and its browser test need (emscripten, dpkg-dev,
# chromium, npm) on top of the desktop's; desktop-only users need neither.
exec "$(dirname "$0")/../install-deps.sh" --web
