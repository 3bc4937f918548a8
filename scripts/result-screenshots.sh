#!/bin/bash
# Pictures of the result screen for docs/screenshots, drawn offscreen by the desktop build after a
# run from the menu (docs/scripts/result-screen.txt); the picture is taken well after the script
# has saved the replay, while the result screen stays up:
#   scripts/result-screenshots.sh build/debug docs/screenshots
set -e
bin=$1/app/velmora; out=$2
for size in 540x960 1280x720; do
  w=${size%x*}; h=${size#*x}
  d=$(mktemp -d)
  VELMORA_DATA_DIR=$d SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --hidden --width $w --height $h \
    --prefs $d/p.json --script docs/scripts/result-screen.txt --screenshot $out/result-$size.png \
    --screenshot-frame 8400 2>&1 | grep -v "^\[info\]" || true
  rm -rf $d
done
