#!/usr/bin/env bash
# Tests the browser build: the same samples natively and in wasm (pcm-check.sh), then the page
# itself in Debian's chromium (tests/web/browser.test.js, node's test runner). Needs the native
# debug build (its headless game and demo songs are what the page is compared with).
# Usage: scripts/web/test.sh [SITE_DIR]   (default build/web/site)
#   Screenshots and logs go to build/web-test/.
set -euo pipefail
cd "$(dirname "$0")/../.."
case "${1:-}" in -h|--help) sed -n '2,6p' "$0"; exit 0 ;; esac
site=$(cd "${1:-build/web/site}" 2>/dev/null && pwd) || {
  echo "web test: no site folder ${1:-build/web/site} (build it with scripts/web/build.sh)" >&2; exit 2; }

scripts/web/install-deps.sh
echo "== web: same samples natively and in wasm"
scripts/web/pcm-check.sh

echo "== web: the page in chromium ($site)"
modules=$(scripts/web/install-test-deps.sh | tail -1)
NODE_PATH="$modules" VELMORA_SITE="$site" node --test --test-reporter=spec tests/web/browser.test.js
