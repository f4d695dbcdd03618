#!/usr/bin/env bash
# Prints the include matrix between the game's layers (how many #include lines of each layer
# name a header of each other layer) and fails when an include points up or sideways: a layer
# may include only layers below it. The layers, lowest first (one rank may hold siblings,
# which must not include each other):
#   common engine-base | engine | data platform | state | rules | ui | battle net ads | screens | app | autoplay
# (common/ is the command-line reader every program shares) and tools/ (the programs), which
# nothing of the game's layers may include.
#   scripts/layer-check.sh [--report]   (--report: print, but exit 0 whatever it finds)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
report_only=0
[[ ${1:-} == --report ]] && report_only=1
cd "$root"

# Every include between files of the layered folders: "FROM-FILE INCLUDED-PATH".
grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' common engine game platform \
  --include='*.h' --include='*.cpp' |
  sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)"/ \1/' |
  awk -v report_only="$report_only" '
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
    }
    {
      from = layer($1); to = layer($2)
      if (from == "" || to == "" || from == to) next
      count[from, to]++
      if (rank[to] >= rank[from]) {
        bad[from, to]++
        if (!((from, to) in example)) example[from, to] = $1 " includes " $2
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
          printf " %8s", cell
        }
        printf "\n"
      }
      found = 0
      for (i = 1; i <= n; ++i) for (j = 1; j <= n; ++j) if (bad[names[i], names[j]]) {
        printf "up or sideways: %s -> %s (%d), e.g. %s\n", names[i], names[j], bad[names[i], names[j]], example[names[i], names[j]]
        found += bad[names[i], names[j]]
      }
      if (found) {
        printf "layer-check: %d includes point up or sideways (marked !)\n", found
        exit report_only ? 0 : 1
      }
      print "layer-check: every include points down"
    }'
