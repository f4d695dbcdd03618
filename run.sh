#!/usr/bin/env bash
# Sets up what is missing, builds, and starts the main job.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "$root/build/main/sablecrest" "$@"
