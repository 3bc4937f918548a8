# Sourced by the window benchmarks: a scratch folder and a private virtual X server (Xvfb
# 1280 x 720, llvmpipe), both gone when the benchmark exits; DISPLAY and SDL_AUDIODRIVER set.
scratch=$(mktemp -d)
display=:$((100 + RANDOM % 800))
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$scratch"' EXIT
sleep 1
export DISPLAY=$display SDL_AUDIODRIVER=dummy
