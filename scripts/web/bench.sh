#!/usr/bin/env bash
# Measures the browser build in chromium (tests/web/measure.js) and prints its figures and one
# line per goal ending in "met" or "missed". Takes about three minutes (one song played through);
# with --long-song about 15 (a song of over ten minutes played through, for the page's memory).
# Usage: scripts/web/bench.sh [SITE_DIR] [--song N] [--long-song]   (default build/web/site, song 0)
set -euo pipefail
cd "$(dirname "$0")/../.."
case "${1:-}" in -h|--help) sed -n '2,5p' "$0"; exit 0 ;; esac
site=build/web/site
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then site=$1; shift; fi
[ -f "$site/index.html" ] || { echo "web bench: no site in $site (build it with scripts/web/build.sh)" >&2; exit 2; }

modules=$(scripts/web/install-test-deps.sh | tail -1)
figures=$(NODE_PATH="$modules" VELMORA_SITE="$(cd "$site" && pwd)" node tests/web/measure.js "$@")
value() { printf '%s\n' "$figures" | awk -F'\t' -v k="$1" '$1 == k { print $2 }'; }
verdict() {  # value, comparison (le|ge), goal
  awk -v v="$1" -v op="$2" -v g="$3" 'BEGIN {
    if (v == "" || v == "n/a") { print "missed (not measured)"; exit }
    ok = (op == "le") ? (v + 0 <= g + 0) : (v + 0 >= g + 0)
    print ok ? "met" : "missed" }'
}

printf '\nVelmora in the browser (chromium %s), %s\n' "$(chromium --version 2>/dev/null | awk '{print $2}')" \
  "$(date -u '+%Y-%m-%d %H:%M UTC')"
printf 'Machine: %s, %s cores, load average %s\n\n' \
  "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)" "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%s\n' "$figures" | awk -F'\t' '{ printf "%-58s %s\n", $1, $2 }'
echo
size=$(value 'download gzip MB before songs')
first=$(value 'warm load to first menu frame ms')
fps=$(value 'level fps on the median frame (4x CPU slowdown)')
mean=$(value 'road-heard mean ms')
p99=$(value 'road-heard p99 ms')
echo "web download before songs, gzip: $size MB (goal <= 4) $(verdict "$size" le 4)"
echo "web warm load to first menu frame: $first ms (goal <= 3000) $(verdict "$first" le 3000)"
echo "web level fps on the median frame, 4x CPU slowdown: $fps (goal >= 59) $(verdict "$fps" ge 59)"
echo "web |road - heard| mean: $mean ms (goal <= 2) $(verdict "$mean" le 2)"
echo "web |road - heard| p99: $p99 ms (goal <= 5) $(verdict "$p99" le 5)"
long=$(value 'page memory after the long song: JS heap / wasm MB')
if [ -n "$long" ]; then
  echo "web page memory after a $(value 'long song played s') s song: JS heap / wasm $long MB" \
    "(at its start $(value "page memory at the long song's start: JS heap / wasm MB") MB)"
fi
