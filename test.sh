#!/usr/bin/env bash
# Sets up what is missing, checks that the layers' includes point one way, builds, and runs
# every test (unit, integration, the browser version in headless Chromium, fuzz smoke runs).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
# The layers point one way: the include matrix, and a failure for any include that points up
# (beyond those scripts/layer-allowance.txt still lists).
"$root/scripts/layer-check.sh"
"$root/scripts/build.sh"
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)" --timeout 600
# The browser version, built with emscripten and played in headless Chromium.
"$root/scripts/web-test.sh"
if [[ -x "$root/scripts/fuzz.sh" ]]; then
  "$root/scripts/fuzz.sh" smoke
fi
