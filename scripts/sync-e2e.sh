#!/usr/bin/env bash
# End-to-end sync check: plays a song under autoplay into a private PulseAudio null sink, records
# the sink's monitor, and compares each chip's recorded sound with the frame that showed the chip
# at the ring (synccheck compare). Prints mean, p99, max of picture minus sound and the underruns.
#
#   scripts/sync-e2e.sh [--build DIR] [--song N] [--out DIR] [--clicks] [-- VELMORA_ARGS...]
#
# --clicks first plays and checks a click track (the recorder's accuracy). A PulseAudio server of
# our own runs in OUT/pulse for the length of the check and is stopped at the end.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/release
song=0
out=${TMPDIR:-/tmp}/velmora-sync-e2e
clicks=0
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --song) song=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --clicks) clicks=1; shift ;;
    --) shift; extra=("$@"); break ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "sync-e2e: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done
velmora=$build/app/velmora
synccheck=$build/tools/synccheck/synccheck
for tool in "$velmora" "$synccheck"; do
  [ -x "$tool" ] || { echo "sync-e2e: $tool is missing; build first (cmake --build --preset release)" >&2; exit 1; }
done
command -v pulseaudio >/dev/null || { echo "sync-e2e: pulseaudio is not installed (scripts/install-deps.sh)" >&2; exit 1; }
track=$(grep -l "\"ID\": *$song," "$root"/assets/Tracks/*.json | head -1 || true)
[ -n "$track" ] || { echo "sync-e2e: no track with ID $song in assets/Tracks" >&2; exit 1; }
clip=$(sed -n 's/.*"AudioClip": *"\([^"]*\)".*/\1/p' "$track")
songdir=$build/share/velmora/generated-assets/$(dirname "$clip")
[ -f "$songdir/chart.json" ] || { echo "sync-e2e: $songdir/chart.json not found" >&2; exit 1; }

mkdir -p "$out/pulse"
export PULSE_RUNTIME_PATH=$out/pulse
unset PULSE_SERVER
pulseaudio --system=false --daemonize=yes --exit-idle-time=-1 --disallow-exit -n --use-pid-file=yes \
  --load="module-null-sink sink_name=null" --load="module-native-protocol-unix" 2>/dev/null
recorder=
stop_all() {
  [ -n "$recorder" ] && kill "$recorder" 2>/dev/null && wait "$recorder" 2>/dev/null || true
  [ -f "$PULSE_RUNTIME_PATH/pid" ] && kill "$(cat "$PULSE_RUNTIME_PATH/pid")" 2>/dev/null || true
}
trap stop_all EXIT
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done

if [ "$clicks" = 1 ]; then
  "$synccheck" record --out "$out/clicks-rec" & recorder=$!
  sleep 1
  "$synccheck" clicks --out "$out/clicks.txt" --count 60 --interval 0.25
  sleep 0.5; kill "$recorder"; wait "$recorder" || true; recorder=
  "$synccheck" clickcheck --clicks "$out/clicks.txt" --recording "$out/clicks-rec"
fi

echo "sync-e2e: song $song ($songdir), load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
"$synccheck" record --out "$out/run" & recorder=$!
sleep 0.5
VELMORA_DATA_DIR=$out/data SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} "$velmora" --song "$song" --autoplay --hidden --verbose \
  --sync-report "$out/sync.txt" --prefs "$out/prefs.json" "${extra[@]}" 2>&1 | grep -E "^velmora: sync report|Audio:" || true
sleep 0.5; kill "$recorder"; wait "$recorder" || true; recorder=
echo "sync-e2e: load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
"$synccheck" compare --song "$songdir" --sync "$out/sync.txt" --recording "$out/run" --list "$out/chips.txt"
