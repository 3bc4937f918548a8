#!/bin/bash
# Pictures of the menu pages for docs/screenshots, drawn offscreen by the desktop build:
#   scripts/menu-screenshots.sh build/debug docs/screenshots
set -e
bin=$1/app/velmora; out=$2
for size in 540x960 1280x720; do
  w=${size%x*}; h=${size#*x}
  for page in songs favourites customization settings developer; do
    d=$(mktemp -d)
    VELMORA_DATA_DIR=$d SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$bin" --hidden --width $w --height $h \
      --prefs $d/p.json --script docs/scripts/page-$page.txt --screenshot $out/menu-$page-$size.png --screenshot-frame 240 2>&1 | grep -v "^\[info\]" || true
    rm -rf $d
  done
done
