#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the game: in a window where there is a display,
# otherwise headless for a while, writing screenshots of the loading screen and of the screen
# that follows it to build/screenshots/. Arguments are passed to the game as they are.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${SABLECREST_BUILD_DIR:-$root/build}
game="$build/main/sablecrest"
if [[ $# -gt 0 || -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$game" "$@"
fi
shots="$build/screenshots"
mkdir -p "$shots"
echo "No display: running headless for 600 frames; screenshots go to $shots"
"$game" --headless --frames 600 --screenshot "$shots" --screenshot-frames 20,600
ls "$shots"
