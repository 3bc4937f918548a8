#!/usr/bin/env bash
# Installs the Debian packages the browser build and its browser test need, on top of
# scripts/install-deps.sh (desktop-only users need neither). Only what is missing is installed.
set -euo pipefail

packages=(
  emscripten    # emcc, offline; its own downloading "ports" are not used
  dpkg-dev      # dpkg-source, to unpack the libraries' Debian source packages
  chromium      # the browser the browser test drives
  npm           # installs puppeteer-core for the browser test
  gzip
)

missing=()
for p in "${packages[@]}"; do
  # A node/npm from another repository than Debian's also does.
  if [ "$p" = npm ] && command -v npm >/dev/null; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "web install-deps: everything is installed"
  exit 0
fi

echo "web install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
