#!/bin/bash
# Plays every dungeon with two parties made for the purpose (sablecrest-sim --make-save): one
# that has just cleared the dungeons before it, and the same party 10 levels lower, and prints
# how many runs of each cleared within the simulator's auto-continues.
#   scripts/curve.sh [RUNS=20] [JOBS=6] [OUT=a temporary folder]
# Needs a build (build/tools/sim/sablecrest-sim). Simulations run JOBS at a time, one process each.
set -euo pipefail
runs=${1:-20}
jobs=${2:-6}
root=$(cd "$(dirname "$0")/.." && pwd)
sim=${SABLECREST_SIM:-$root/build/tools/sim/sablecrest-sim}
if [[ -n "${3:-}" ]]; then
  work=$3
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi

# dungeon | extra options | rarity | classes | level of the party that has cleared the ones before
plan=(
  "2||0|paladin|5"
  "3||0|paladin|12"
  "4||1|paladin priest|20"
  "5||1|paladin priest|30"
  "6||1|paladin priest mage|40"
  "7||1|paladin priest mage|52"
  "8||1|paladin priest mage warrior|64"
  "9||1|paladin priest mage warrior|76"
  "10||1|paladin priest mage warrior|88"
  "11|--rift 1|1|paladin priest mage warrior|99"
  "12||1|paladin priest mage warrior|55"
  "13||1|paladin priest mage warrior|70"
  "14||1|paladin priest mage warrior|85"
  "15||1|paladin priest mage warrior|99"
)

# One simulation: dungeon, extra options, save (empty: a new game), tag.
play() {
  local dungeon=$1 extra=$2 save=$3 tag=$4 args=()
  [[ -n "$save" ]] && args=(--save "$save")
  # shellcheck disable=SC2086
  "$sim" --dungeon "$dungeon" --runs "$runs" --seed 1 --jobs 1 --quiet --csv "$work/$tag.csv" \
    --plot "$work/$tag.png" $extra "${args[@]}" >"$work/$tag.txt" 2>/dev/null
}
export -f play
export work runs sim

tasks=("1||||d1_ready")
for row in "${plan[@]}"; do
  IFS='|' read -r dungeon extra rarity classes level <<<"$row"
  for kind in ready under; do
    l=$level
    [[ $kind == under ]] && l=$(( level > 10 ? level - 10 : 1 ))
    heroes=()
    for c in $classes; do heroes+=(--hero "$c:$l"); done
    "$sim" --make-save "$work/d${dungeon}_$kind.sav" --rarity "$rarity" "${heroes[@]}"
    tasks+=("$dungeon|$extra|$work/d${dungeon}_$kind.sav|d${dungeon}_$kind")
  done
done
# A lone hero well below dungeon 5, with the supporters filling the party.
"$sim" --make-save "$work/lone.sav" --rarity 1 --hero paladin:20
tasks+=("5||$work/lone.sav|d5_lone")

printf '%s\n' "${tasks[@]}" | xargs -P "$jobs" -I{} bash -c 'IFS="|" read -r d e s t <<<"{}"; play "$d" "$e" "$s" "$t"'

printf '%-8s %-14s %5s %8s %10s %10s %8s\n' dungeon party runs cleared continues "floors won" points
for task in "${tasks[@]}"; do
  IFS='|' read -r dungeon extra save tag <<<"$task"
  # The run table: run, result, continues, won, lost, sim s, points.
  awk -v d="$dungeon" -v t="${tag#*_}" '
    /^ *[0-9]+ +(cleared|failed)/ { n++; c += ($2 == "cleared"); k += $3; w += $4; p += $7 }
    END { if (n) printf "%-8s %-14s %5d %7.0f%% %10.1f %10.1f %8.0f\n", d, t, n, 100 * c / n, k / n, w / n, p / n }
  ' "$work/$tag.txt"
done
