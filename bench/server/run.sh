#!/usr/bin/env bash
# Load figures of the ranking server on SQLite and on a throw-away PostgreSQL 15 cluster.
# Usage: bench/server/run.sh [BUILD_DIR] [bench_server options...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
shift || true
state=$(mktemp -d /tmp/sablecrest-bench-pg-XXXXXX)
trap '"$root/tests/server/pg-cluster.sh" stop "$state" >/dev/null; rm -rf "$state"' EXIT
# Durable commits, as SQLite's synchronous=full.
SABLECREST_PG_FSYNC=on "$root/tests/server/pg-cluster.sh" start "$state" >/dev/null
pg=()
if [[ -f "$state/conninfo" ]]; then
  pg=(--pg "$(cat "$state/conninfo")")
else
  echo "PostgreSQL figures skipped: $(cat "$state/skipped" 2>/dev/null)"
fi
"$build/bench/server/bench_server" "${pg[@]}" "$@"
