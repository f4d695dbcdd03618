#!/usr/bin/env bash
# Starts or stops the throw-away PostgreSQL 15 cluster of the server tests.
#   pg-cluster.sh start STATE_DIR   initdb into a fresh temporary folder, start it on a free
#                                   loopback port, write STATE_DIR/conninfo
#   pg-cluster.sh stop STATE_DIR    stop it and remove its folder
# PostgreSQL refuses to run as root, so as root the cluster runs as the unprivileged user
# "nobody". Without PostgreSQL installed, start writes STATE_DIR/skipped with the reason and
# succeeds: the PostgreSQL cases then skip with that message. The tests run without fsync
# (nothing here must survive the machine); SABLECREST_PG_FSYNC=on turns it on (benchmark).
set -uo pipefail
action=$1
state=$2
mkdir -p "$state"
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
as_owner() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

stop_cluster() {
  if [[ -f "$state/datadir" ]]; then
    data=$(cat "$state/datadir")
    as_owner "$bin/pg_ctl" -D "$data/db" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$data"
  fi
  rm -f "$state/datadir" "$state/conninfo" "$state/skipped"
}

if [[ $action == stop ]]; then
  stop_cluster
  exit 0
fi

stop_cluster
if [[ -z "$bin" || ! -x "$bin/initdb" ]]; then
  echo "PostgreSQL is not installed (scripts/setup.sh installs the postgresql package)" >"$state/skipped"
  cat "$state/skipped"
  exit 0
fi
data=$(mktemp -d /tmp/sablecrest-pg-XXXXXX)
echo "$data" >"$state/datadir"
chmod 755 "$data"
[[ $(id -u) -eq 0 ]] && chown nobody "$data"
if ! as_owner "$bin/initdb" -D "$data/db" -U sablecrest --auth=trust -E UTF8 --no-sync \
    >"$data/initdb.log" 2>&1; then
  echo "initdb failed: $(tail -3 "$data/initdb.log")" >"$state/skipped"
  cat "$state/skipped"
  exit 0
fi
for attempt in 1 2 3 4 5 6 7 8; do
  port=$((20000 + (RANDOM % 20000)))
  if as_owner "$bin/pg_ctl" -D "$data/db" -l "$data/server.log" -w -t 30 \
      -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$data/db -c fsync=${SABLECREST_PG_FSYNC:-off} -c max_connections=300" \
      start >/dev/null 2>&1; then
    echo "host=127.0.0.1 port=$port user=sablecrest dbname=postgres" >"$state/conninfo"
    echo "PostgreSQL test cluster on 127.0.0.1:$port ($data)"
    exit 0
  fi
done
echo "PostgreSQL did not start: $(tail -3 "$data/server.log" 2>/dev/null)" >"$state/skipped"
cat "$state/skipped"
exit 0
