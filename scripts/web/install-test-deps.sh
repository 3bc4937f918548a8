#!/usr/bin/env bash
# Installs the browser test's npm packages (puppeteer-core only, never a browser: the test drives
# Debian's chromium) from tests/web/package-lock.json into the web cache, outside the clone, once
# per lockfile. Prints the node_modules folder as its last line.
# Usage: scripts/web/install-test-deps.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
case "${1:-}" in -h|--help) sed -n '2,5p' "$0"; exit 0 ;; esac

cache=${VELMORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora-web}
key=$(cat tests/web/package.json tests/web/package-lock.json | sha256sum | cut -c1-16)
dir="$cache/npm-$key"
if [ ! -f "$dir/.complete" ]; then
  echo "install-test-deps: npm ci into $dir" >&2
  rm -rf "$dir"
  mkdir -p "$dir"
  cp tests/web/package.json tests/web/package-lock.json "$dir/"
  # No browser download in any case: puppeteer-core never fetches one.
  (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >&2)
  touch "$dir/.complete"
fi
echo "$dir/node_modules"
