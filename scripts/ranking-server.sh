#!/usr/bin/env bash
# Starts a local ranking server on loopback for the game and prints its base address once it
# listens. Usage: scripts/ranking-server.sh BUILD_DIR PID_FILE [DIR [SERVER_ARGS...]]
# The server keeps its SQLite database in DIR (default BUILD_DIR/ranking/) and logs to
# DIR/server.log; it listens on a free port chosen by the system. SERVER_ARGS go to the server
# as they are (the autoplay demo moves its clock into a season of its choosing).
set -euo pipefail
build=$1
pid_file=$2
dir=${3:-$build/ranking}
shift $(($# < 3 ? $# : 3))
server="$build/server/sablecrest-server"
mkdir -p "$dir"
ready="$dir/listening.txt"
rm -f "$ready"
"$server" --listen 127.0.0.1:0 --db "$dir/ranking.db" "$@" >"$ready" 2>>"$dir/server.log" &
echo $! >"$pid_file"
for _ in $(seq 100); do
  if line=$(grep -m1 '^listening on ' "$ready" 2>/dev/null); then
    echo "${line#listening on }"
    exit 0
  fi
  kill -0 "$(cat "$pid_file")" 2>/dev/null || break
  sleep 0.1
done
echo "ranking server did not start; see $dir/server.log" >&2
exit 1
