#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the game: in a window where there is a display,
# otherwise headless (600 frames unless --frames says otherwise), writing screenshots of the
# loading screen and of the screen that follows it to build/screenshots/ unless --screenshot
# says where. Arguments are passed to the game as they are (`./run.sh --help` lists them).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${SABLECREST_BUILD_DIR:-$root/build}
game="$build/main/sablecrest"

given() { # given OPTION ARGS...: whether OPTION (or OPTION=...) is among ARGS
  local option=$1 arg
  shift
  for arg in "$@"; do
    [[ $arg == "$option" || $arg == "$option="* ]] && return 0
  done
  return 1
}

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" || -n "${SDL_VIDEODRIVER:-}" ]] ||
  given --headless "$@" || given --help "$@" || given -h "$@" || given --version "$@"; then
  exec "$game" "$@"
fi
extra=(--headless)
if ! given --screenshot "$@"; then
  shots="$build/screenshots"
  mkdir -p "$shots"
  extra+=(--screenshot "$shots" --screenshot-frames 20,600)
  echo "No display: running headless; screenshots go to $shots"
else
  echo "No display: running headless"
fi
status=0
"$game" "${extra[@]}" "$@" || status=$?
[[ -n "${shots:-}" ]] && ls "$shots"
exit "$status"
