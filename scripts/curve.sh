#!/bin/bash
# Plays every dungeon with two parties made for the purpose (sablecrest-sim --make-save): one
# that has just cleared the dungeons before it, and the same party 10 levels lower, and prints
# how many runs of each cleared within the player's auto-continues (docs/content.md, "The
# difficulty curve", defines both parties and the budget).
#   scripts/curve.sh [RUNS=20] [JOBS=6] [OUT=a temporary folder]
# CURVE_DUNGEONS="5 12" plays only those dungeons; CURVE_CONTINUES (default 5) is the budget of
# auto-continues a cleared run may have used. The simulator plays on to 20 auto-continues, so
# the table also gives the share cleared within 20.
# Needs a build (build/tools/sim/sablecrest-sim). Simulations run JOBS at a time, one process each.
set -euo pipefail
runs=${1:-20}
jobs=${2:-6}
budget=${CURVE_CONTINUES:-5}
only=" ${CURVE_DUNGEONS:-} "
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
  "4||1|paladin priest|19"
  "5||1|paladin priest|30"
  "6||1|paladin priest mage|40"
  "7||1|paladin priest mage|52"
  "8||1|paladin priest mage warrior|64"
  "9||1|paladin priest mage warrior|76"
  "10||1|paladin priest mage warrior|88"
  "11|--rift 15|1|paladin priest mage warrior|99"
  "12||1|paladin priest mage warrior|43"
  "13||1|paladin priest mage warrior|58"
  "14||1|paladin priest mage warrior|73"
  "15||1|paladin priest mage warrior|87"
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

wanted() { [[ $only == "  " || $only == *" $1 "* ]]; }

tasks=()
wanted 1 && tasks+=("1|||d1_ready")
for row in "${plan[@]}"; do
  IFS='|' read -r dungeon extra rarity classes level <<<"$row"
  wanted "$dungeon" || continue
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
if wanted 5; then
  "$sim" --make-save "$work/lone.sav" --rarity 1 --hero paladin:20
  tasks+=("5||$work/lone.sav|d5_lone")
fi

printf '%s\n' "${tasks[@]}" | xargs -P "$jobs" -I{} bash -c 'IFS="|" read -r d e s t <<<"{}"; play "$d" "$e" "$s" "$t"'

# "cleared" counts the runs cleared with at most the budget of auto-continues; a run that
# cleared with more would have been given up before (its first budget + 1 losses are the same).
# "stuck" counts the runs the simulator stopped at its time limit: a fight that neither side
# finished in a simulated day.
printf '%-8s %-6s %5s %8s %8s %10s %10s %8s %6s\n' dungeon party runs cleared "within20" continues "floors won" points stuck
for task in "${tasks[@]}"; do
  IFS='|' read -r dungeon extra save tag <<<"$task"
  # The run table: run, result, continues, won, lost, sim s, points.
  awk -v d="$dungeon" -v t="${tag#*_}" -v b="$budget" '
    /^ *[0-9]+ +(cleared|failed)/ {
      n++; c += ($2 == "cleared" && $3 <= b); a += ($2 == "cleared"); k += $3; w += $4; p += $7
      s += /time limit/
    }
    END {
      if (n) printf "%-8s %-6s %5d %7.0f%% %7.0f%% %10.1f %10.1f %8.0f %6d\n", d, t, n, 100 * c / n,
        100 * a / n, k / n, w / n, p / n, s
    }
  ' "$work/$tag.txt"
done
