#!/usr/bin/env bash
# The autoplay acceptance run in a real window under Xvfb (against our ranking server on a
# free loopback port): the same run as headless, drawn and presented every frame through the
# window's renderer. The fixed step (three 60th of a second a frame) makes the window run as
# fast as it draws.
#
#   tests/window/autoplay-window.sh GAME SERVER BUILD_DIR
set -euo pipefail
game=$1
server=$2
build=$3
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
source "$(dirname "$0")/xvfb-display.sh"
start_display

"$server" --listen 127.0.0.1:0 --db "$work/ranking.db" >"$work/listening.txt" 2>"$work/server.log" &
pids+=($!)
for _ in $(seq 100); do
  grep -q '^listening on ' "$work/listening.txt" 2>/dev/null && break
  sleep 0.1
done
url=$(sed -n 's/^listening on //p' "$work/listening.txt")
[[ -n $url ]] || { echo "the ranking server did not start"; cat "$work/server.log"; exit 1; }

shots="$build/screenshots/autoplay-window"
rm -rf "$shots"
status=0
SABLECREST_RANKING_SERVER_URL=$url SDL_AUDIODRIVER=dummy \
  "$game" --autoplay --fixed-dt 0.05 --seed 7 --data-dir "$work/data" \
  --screenshot "$shots" || status=$?
echo "autoplay in a window ended with status $status; pictures in $shots"
exit "$status"
