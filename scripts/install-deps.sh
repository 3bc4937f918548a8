#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Only what is missing is installed,
# so running it again is cheap.
# Usage: scripts/install-deps.sh [--web]   (--web: also what the browser build and its test need)
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libstb-dev zlib1g-dev libvorbis-dev libaubio-dev
  libsndfile1-dev libopusfile-dev libsoundtouch-dev libmp3lame-dev
  vorbis-tools flac opus-tools mpg123 sox file
  libsdl2-dev libgl-dev libgles-dev libegl-dev
  libcli11-dev libpulse-dev libasound2-dev pulseaudio pulseaudio-utils
  clang-14 libclang-rt-14-dev
  fonts-dejavu-core xvfb xauth
  strace time
  ccache
)
web_packages=(
  emscripten    # emcc, offline; its own downloading "ports" are not used
  dpkg-dev      # dpkg-source, to unpack the libraries' Debian source packages
  chromium      # the browser the browser test drives
  npm           # installs puppeteer-core for the browser test
)
case "${1:-}" in
  --web) packages+=("${web_packages[@]}") ;;
  "") ;;
  *) echo "install-deps: unknown option $1 (--web or nothing)" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  # A node/npm from another repository than Debian's also does.
  if [ "$p" = npm ] && command -v npm >/dev/null; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
