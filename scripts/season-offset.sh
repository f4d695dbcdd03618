#!/usr/bin/env bash
# Prints the --clock-offset that puts our ranking server in a season whose ranking map is MAP,
# then the season and period it lands in (three numbers on one line, for `read`)
# (the game plays map 100 + the season it receives modulo 4), so that a rehearsal or a test
# plays the map it names whatever today's date is. The seasons tried are fixed ones (from 21),
# found through the server's own calendar (`admin clock-offset`).
#   scripts/season-offset.sh SERVER MAP [SERVER_ARGS...]   (MAP: 100 to 103)
set -euo pipefail
server=$1
map=$2
shift 2
[[ $map =~ ^10[0-3]$ ]] || { echo "season-offset: MAP must be 100 to 103, not '$map'" >&2; exit 2; }
for season in 21 22 23 24; do
  line=$("$server" "$@" admin clock-offset "$season")
  wire=$(sed -n 's/.*wire_season=\([0-9-]*\).*/\1/p' <<<"$line")
  if ((100 + wire % 4 == map)); then
    value() { sed -n "s/.*\b$1=\([0-9-]*\).*/\1/p" <<<"$line"; }
    echo "$(value clock_offset) $(value season) $(value period)"
    exit 0
  fi
done
echo "season-offset: no season from 21 to 24 plays map $map" >&2
exit 1
