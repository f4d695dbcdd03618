#!/usr/bin/env bash
# How the software renderer presents in a real X window (Xvfb): the same game run of FRAMES
# frames (the loading screen, then the top screen, drawn as fast as it can), once through SDL's
# default window surface (backed by an OpenGL texture: SDL_FRAMEBUFFER_ACCELERATION=1) and once
# through the plain framebuffer the game chooses for the software renderer. Prints the seconds
# and the peak memory of each run and their ratios.
#   bench/window/software-window.sh BUILD_DIR [FRAMES]
set -euo pipefail
build=$(cd "${1:?usage: software-window.sh BUILD_DIR [FRAMES]}" && pwd)
frames=${2:-2000}
game="$build/main/sablecrest"
source "$(dirname "$0")/../../tests/window/xvfb-display.sh"
start_display

# One run: prints "seconds peak_kilobytes".
measure() {
  local data="$work/data-$1"
  mkdir -p "$data"
  env "${@:2}" /usr/bin/time -f "%e %M" -o "$work/time-$1" \
    "$game" --renderer software --window 405x720 --frames "$frames" --fixed-dt 0.0166667 \
    --seed 1 --data-dir "$data" >"$work/log-$1" 2>&1 || { cat "$work/log-$1"; exit 1; }
  cat "$work/time-$1"
}

read -r gl_s gl_kb < <(measure texture SDL_FRAMEBUFFER_ACCELERATION=1)
read -r fb_s fb_kb < <(measure framebuffer SABLECREST_BENCH=1)
printf 'software renderer, %s frames at 405x720 in a window\n' "$frames"
printf '  through an OpenGL texture (SDL default): %6.2f s  %6d MB\n' "$gl_s" $((gl_kb / 1024))
printf '  through the framebuffer (the game):      %6.2f s  %6d MB\n' "$fb_s" $((fb_kb / 1024))
awk -v a="$gl_s" -v b="$fb_s" -v c="$gl_kb" -v d="$fb_kb" \
  'BEGIN { printf "  time: 1 / %.2f of the default; memory: %.2f of it\n", a / b, d / c }'
