#!/usr/bin/env bash
# The game in a real X window (Xvfb) driven by real X input (xdotool): the first start boots to
# the top screen, the shop's gold gacha draws an item, Escape goes back, the window is resized
# to landscape and back, and the first dungeon starts. Each screen is photographed from the X
# server (imagemagick's import) and checked at a few pixels; the pictures stay in
# build/screenshots/window/ for a person to look at.
#
#   tests/window/window-test.sh GAME DATA_TOOL BUILD_DIR
set -euo pipefail
game=$1
data_tool=$2
build=$3
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
shots="$build/screenshots/window"
rm -rf "$shots" && mkdir -p "$shots"
source "$(dirname "$0")/xvfb-display.sh"
start_display

# A new game with the gold for a draw: made headless, then edited with the data inspector.
# A web address the game opens goes to a file, never to the desktop's browser.
export SABLECREST_RANKING_SERVER_URL=http://127.0.0.1:9/ SDL_AUDIODRIVER=dummy
export SABLECREST_URL_LOG="$work/urls.txt"
"$game" --headless --frames 420 --data-dir "$work/data" >"$work/new-game.log" 2>&1
"$data_tool" decode-save "$work/data/data" "$work/save.json"
sed -i 's/"gold": [0-9]*/"gold": 5000/' "$work/save.json"
"$data_tool" encode-save "$work/save.json" "$work/data/data"
rm -f "$work/data/data.prev"

"$game" --data-dir "$work/data" --seed 3 >"$work/game.log" 2>&1 &
pids+=($!)
window=$(timeout 20 xdotool search --sync --onlyvisible --name Sablecrest | head -n 1)
[[ -n $window ]] || { echo "no game window"; cat "$work/game.log"; exit 1; }

geometry() { xdotool getwindowgeometry --shell "$window" | sed -n "s/^$1=//p"; }
# A click at a point of the 640 x 1136 design area (y upwards), in the window's current size
# (the play area keeps its shape and is centred).
click() {
  local w h scale ox oy
  w=$(geometry WIDTH); h=$(geometry HEIGHT)
  scale=$(awk -v w="$w" -v h="$h" 'BEGIN { s = w / 640; if (h / 1136 < s) s = h / 1136; print s }')
  ox=$(awk -v w="$w" -v s="$scale" 'BEGIN { print (w - 640 * s) / 2 }')
  oy=$(awk -v h="$h" -v s="$scale" 'BEGIN { print (h - 1136 * s) / 2 }')
  local px py
  px=$(awk -v x="$1" -v s="$scale" -v o="$ox" 'BEGIN { printf "%d", o + x * s }')
  py=$(awk -v y="$2" -v s="$scale" -v o="$oy" 'BEGIN { printf "%d", o + (1136 - y) * s }')
  xdotool mousemove --window "$window" "$px" "$py" mousedown 1
  sleep 0.15
  xdotool mouseup 1
  echo "clicked $3 at design $1,$2 (window $px,$py)"
}
shot() { import -window "$window" "$shots/$1.png"; }
# The colour of a pixel of a picture as "r,g,b".
pixel() {
  convert "$shots/$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
bright() { awk -F, '{ exit !($1 > 200 && $2 > 200 && $3 > 200) }' <<<"$1"; }
# Waits until a menu screen shows: a white header band at the top over a darker screen (the
# loading screen is white all over).
wait_for_header() {
  local h
  for _ in $(seq 1 60); do
    shot "$1"
    h=$(geometry HEIGHT)
    if bright "$(pixel "$1" 200 8)" && ! bright "$(pixel "$1" 12 $((h / 2)))"; then return 0; fi
    sleep 0.5
  done
  echo "no menu screen ($1): top pixel $(pixel "$1" 200 8)"; cat "$work/game.log"; exit 1
}
fail() { echo "FAILED: $*"; exit 1; }

wait_for_header 01-top
echo "top screen: header $(pixel 01-top 200 8)"

click 113 326 "the shop"
sleep 1.5; wait_for_header 02-shop
click 320 903 "the gold gacha"
sleep 1.5; wait_for_header 03-gacha
click 320 940 "the first draw"
sleep 1.5; shot 04-drawn
# The drawn item's dialog dims the screen: the header is no longer white.
bright "$(pixel 04-drawn 200 8)" && fail "no item dialog after the draw"
click 320 568 "the item dialog"
sleep 1
shot 04-closed
# A notice instead (an OK dialog): its OK button.
if ! bright "$(pixel 04-closed 200 8)"; then click 320 483 "OK"; sleep 1; fi
shot 04-closed
if ! bright "$(pixel 04-closed 200 8)"; then click 320 411 "OK"; sleep 1; fi
xdotool key --window "$window" Escape; sleep 1.2
xdotool key --window "$window" Escape; sleep 1.2
wait_for_header 05-back-top

# Landscape: the play area stays whole and centred, with the background beside it.
xdotool windowsize "$window" 960 540; sleep 1.5
shot 06-landscape
[[ $(geometry WIDTH) -ge 900 ]] || fail "the window did not take the landscape size"
side=$(pixel 06-landscape 20 270)
middle=$(pixel 06-landscape 480 8)
bright "$middle" || fail "the centred play area has no header at its top ($middle)"
bright "$side" && fail "the side of a landscape window is not the background ($side)"
xdotool windowsize "$window" 405 720; sleep 1.5
wait_for_header 07-portrait

click 165 957 "the first dungeon"
sleep 1.5; wait_for_header 08-floors
click 320 799 "the entrance"
sleep 4; shot 09-battle
bright "$(pixel 09-battle 200 8)" && fail "no battle after the start (the header is still there)"
kill -0 "${pids[1]}" || fail "the game ended"
echo "window test passed; pictures in $shots"
