#!/usr/bin/env bash
# The autoplay acceptance run in real windows under Xvfb, for three seeds at once, each against
# a ranking server of its own in a season that plays ranking map 100 (the date never decides):
# the same run as headless, drawn and presented every frame through the window's renderer.
#
#   tests/window/autoplay-window.sh BUILD_DIR
set -euo pipefail
build=$1
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
source "$(dirname "$0")/xvfb-display.sh"
start_display
"$(dirname "$0")/../../scripts/acceptance-seeds.sh" --window --seeds "1 2 3" --maps 100 "$build"
