#!/usr/bin/env bash
# Prints the include matrix between the game's layers (how many #include lines of each layer
# name a header of each other layer) and fails when an include points up or sideways: a layer
# may include only layers below it. The layers, lowest first (one rank may hold siblings,
# which must not include each other):
#   common engine-base | engine | data platform | state | rules | ui | battle net ads | screens | app | autoplay
# (common/ is the command-line reader every program shares) and tools/ (the programs), which
# nothing of the game's layers may include.
#
# scripts/layer-allowance.txt lists the upward includes that remain for now, one
# "FILE INCLUDED-HEADER" a line: they are counted (marked ~) but do not fail; any other upward
# include does (marked !). An allowance line whose include is gone is reported, to be removed.
#   scripts/layer-check.sh [--report]   (--report: print, but exit 0 whatever it finds)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
report_only=0
[[ ${1:-} == --report ]] && report_only=1
cd "$root"
allowance=scripts/layer-allowance.txt
[[ -f $allowance ]] || allowance=/dev/null

# Every include between files of the layered folders: "FROM-FILE INCLUDED-PATH".
grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' common engine game platform \
  --include='*.h' --include='*.cpp' |
  sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)"/ \1/' |
  awk -v report_only="$report_only" -v allowance="$allowance" '
    function layer(path) {
      if (path ~ /^common\//) return "common"
      if (path ~ /^engine\/base\//) return "engine-base"
      if (path ~ /^engine\//) return "engine"
      if (path ~ /^platform\//) return "platform"
      if (path ~ /^tools\//) return "tools"
      if (path ~ /^game\/data\//) return "data"
      if (path ~ /^game\/state\//) return "state"
      if (path ~ /^game\/rules\//) return "rules"
      if (path ~ /^game\/ui\//) return "ui"
      if (path ~ /^game\/battle\//) return "battle"
      if (path ~ /^game\/net\//) return "net"
      if (path ~ /^game\/ads\//) return "ads"
      if (path ~ /^game\/screens\//) return "screens"
      if (path ~ /^game\/app\//) return "app"
      if (path ~ /^game\/autoplay\//) return "autoplay"
      return ""
    }
    BEGIN {
      n = split("common engine-base engine data platform state rules ui battle net ads screens app autoplay tools", names, " ")
      split("0 0 1 2 2 3 4 5 6 6 6 7 8 9 99", ranks, " ")
      for (i = 1; i <= n; ++i) rank[names[i]] = ranks[i]
      while ((getline line < allowance) > 0) {
        if (line ~ /^[[:space:]]*(#|$)/) continue
        split(line, parts, " ")
        allowed[parts[1] " " parts[2]] = 1
      }
    }
    {
      from = layer($1); to = layer($2)
      if (from == "" || to == "" || from == to) next
      count[from, to]++
      if (rank[to] >= rank[from]) {
        if (($1 " " $2) in allowed) {
          tolerated[from, to]++
          seen[$1 " " $2] = 1
        } else {
          bad[from, to]++
          offenders = offenders sprintf("  %s includes %s\n", $1, $2)
        }
      }
    }
    END {
      printf "%-12s", "from \\ to"
      for (j = 1; j <= n; ++j) printf " %8s", names[j]
      printf "\n"
      for (i = 1; i <= n; ++i) {
        printf "%-12s", names[i]
        for (j = 1; j <= n; ++j) {
          c = count[names[i], names[j]]
          cell = c ? c : "."
          if (bad[names[i], names[j]]) cell = cell "!"
          else if (tolerated[names[i], names[j]]) cell = cell "~"
          printf " %8s", cell
        }
        printf "\n"
      }
      tolerated_total = 0
      for (i = 1; i <= n; ++i) for (j = 1; j <= n; ++j) if (tolerated[names[i], names[j]]) {
        printf "allowed for now: %s -> %s (%d)\n", names[i], names[j], tolerated[names[i], names[j]]
        tolerated_total += tolerated[names[i], names[j]]
      }
      for (entry in allowed) if (!(entry in seen)) {
        printf "no longer needed (remove it from %s): %s\n", allowance, entry
      }
      found = 0
      for (i = 1; i <= n; ++i) for (j = 1; j <= n; ++j) if (bad[names[i], names[j]]) {
        printf "up or sideways: %s -> %s (%d)\n", names[i], names[j], bad[names[i], names[j]]
        found += bad[names[i], names[j]]
      }
      if (found) {
        printf "%s", offenders
        printf "layer-check: %d includes point up or sideways (marked !)\n", found
        exit report_only ? 0 : 1
      }
      if (tolerated_total) {
        printf "layer-check: no new include points up; %d listed in %s remain (marked ~)\n", tolerated_total, allowance
      } else {
        print "layer-check: every include points down"
      }
    }'
