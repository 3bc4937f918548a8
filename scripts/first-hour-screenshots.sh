#!/bin/bash
# Pictures of the first hour's screens (tutorial, count-in, play, pause, death, result, calibration,
# buying without gold, the free-coins video, Escape in the menu), drawn offscreen by the desktop
# build and driven by the UI scripts in docs/scripts/shots/:
#   scripts/first-hour-screenshots.sh build/debug docs/screenshots [SIZE...]
# Each picture is NAME-SIZE.png; frames are counted at the window's 60 fps pace.
set -e
bin=$1/app/velmora; out=$2; shift 2
sizes=${*:-540x960 1280x720}
scripts=${SHOT_SCRIPTS:-docs/scripts/shots}
shots=${SHOTS:-"level-tutorial:330 level-countin:300 level-play:480 level-pause:560 level-resume:640 level-death:1000
  level-result:1700
  calibration:200 buy-no-gold:160 free-coins:170 menu-escape:160"}
mkdir -p "$out"
for size in $sizes; do
  w=${size%x*}; h=${size#*x}
  for shot in $shots; do
    name=${shot%:*}; frame=${shot#*:}; script=$scripts/$name.txt
    [ -f "$script" ] || script=$scripts/level-death.txt  # the result screen follows the same run
    d=$(mktemp -d)
    VELMORA_DATA_DIR=$d SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120 "$bin" --hidden --width $w --height $h \
      --prefs $d/p.json --script "$script" --screenshot "$out/$name-$size.png" --screenshot-frame $frame 2>&1 |
      grep -v "^\[info\]" || true
    rm -rf $d
  done
done
