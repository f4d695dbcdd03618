#!/usr/bin/env bash
# Starts a local ranking server on loopback for the game and prints its base address once it
# listens. Usage: scripts/ranking-server.sh BUILD_DIR PID_FILE
# The server keeps its SQLite database in BUILD_DIR/ranking/ and logs to
# BUILD_DIR/ranking/server.log; it listens on a free port chosen by the system.
set -euo pipefail
build=$1
pid_file=$2
server="$build/server/sablecrest-server"
dir="$build/ranking"
mkdir -p "$dir"
ready="$dir/listening.txt"
rm -f "$ready"
"$server" --listen 127.0.0.1:0 --db "$dir/ranking.db" >"$ready" 2>>"$dir/server.log" &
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
