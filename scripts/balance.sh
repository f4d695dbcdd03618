#!/bin/bash
# Plays the first dungeons one after another with the balance simulator, each from the save the
# previous one left (a party that has played the dungeons before it), and prints their tables.
#   scripts/balance.sh [LAST_DUNGEON=5] [RUNS=5] [SEED=1]
# Needs a build (build/tools/sim/sablecrest-sim). Scratch saves go to a temporary folder.
set -euo pipefail
last=${1:-5}
runs=${2:-5}
seed=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
sim="$root/build/tools/sim/sablecrest-sim"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
save=()
for ((d = 1; d <= last; d++)); do
    "$sim" --dungeon "$d" --runs "$runs" --seed "$seed" --quiet --write-save "$work/d$d.sav" \
        "${save[@]}"
    echo
    save=(--save "$work/d$d.sav")
done
