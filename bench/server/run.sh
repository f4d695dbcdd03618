#!/usr/bin/env bash
# Load figures of the ranking server, in one run:
# 1. the HTTP layer: the server's bare endpoint (--bench-endpoint --quiet, a fixed 64-byte
#    answer, no ranking work) against Debian's nginx answering the same 64 bytes, both on
#    loopback, both without a line per request, measured alike with wrk (4 threads,
#    64 connections, POST); nginx logging every request is shown too. The script installs
#    nginx and wrk when they are missing (starting no service), runs nginx from a config of
#    its own on a free loopback port and stops it afterwards;
# 2. bench_server: score submissions and ranking fetches as ratios to the bare endpoint, on
#    SQLite and on a throw-away PostgreSQL 15 cluster, both with a disk sync per commit
#    (SQLite synchronous=full, PostgreSQL fsync and synchronous_commit on): an answered
#    score survives a power cut on either;
# 3. then score submissions spread over 100,000 users, against the 1,000 of the figures
#    (SABLECREST_BENCH_MANY_USERS changes the number; 0 leaves it out);
# 4. on SQLite, 60 s of score load with the size of the write-ahead log watched: the largest
#    seen and the size at the end (SABLECREST_BENCH_WAL_SECONDS changes the time; 0: none).
# Usage: bench/server/run.sh [BUILD_DIR] [bench_server options...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
shift || true
work=$(mktemp -d /tmp/sablecrest-bench-XXXXXX)
state=$work/pg
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  "$root/tests/server/pg-cluster.sh" stop "$state" >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

install_missing() {
  local need=()
  command -v wrk >/dev/null || need+=(wrk)
  [[ -x /usr/sbin/nginx ]] || need+=(nginx)
  ((${#need[@]})) || return 0
  # The nginx package would start a system-wide nginx on port 80: no service may start while
  # it installs.
  local policy=""
  if [[ ! -e /usr/sbin/policy-rc.d ]]; then
    printf '#!/bin/sh\nexit 101\n' >/usr/sbin/policy-rc.d
    chmod +x /usr/sbin/policy-rc.d
    policy=1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" >"$work/apt.log" 2>&1 ||
    { echo "cannot install ${need[*]}: $(tail -2 "$work/apt.log")"; [[ -z $policy ]] || rm -f /usr/sbin/policy-rc.d; return 1; }
  [[ -z $policy ]] || rm -f /usr/sbin/policy-rc.d
}

# A loopback port nothing listens on.
free_port() {
  local port
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 20000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
  done
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "0" }'; }

# Requests per second of wrk against URL (POST with a 44-byte body, as a small call).
wrk_rate() {
  printf 'wrk.method = "POST"\nwrk.body = "%s"\nwrk.headers["Content-Type"] = "application/octet-stream"\n' \
    "$(head -c 44 /dev/zero | tr '\0' A)" >"$work/post.lua"
  wrk -t4 -c64 -d"${WRK_SECONDS:-5}"s -s "$work/post.lua" "$1" | sed -n 's/^Requests\/sec: *//p'
}

start_nginx() { # PORT LOG(on/off)
  local conf=$work/nginx-$1.conf log="access_log off;"
  [[ $2 == on ]] && log="access_log $work/access-$1.log;"
  mkdir -p "$work/nginx-$1"
  cat >"$conf" <<CONF
daemon off;
worker_processes auto;
pid $work/nginx-$1.pid;
error_log $work/nginx-$1/error.log;
user nobody nogroup;
events { worker_connections 4096; }
http {
  $log
  client_body_temp_path $work/nginx-$1;
  proxy_temp_path $work/nginx-$1;
  fastcgi_temp_path $work/nginx-$1;
  uwsgi_temp_path $work/nginx-$1;
  scgi_temp_path $work/nginx-$1;
  server {
    listen 127.0.0.1:$1;
    location / {
      default_type application/octet-stream;
      return 200 '$(head -c 64 /dev/zero | tr '\0' x)';
    }
  }
}
CONF
  /usr/sbin/nginx -c "$conf" -p "$work/nginx-$1" &
  pids+=($!)
  for _ in $(seq 50); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "nginx did not start: $(cat "$work/nginx-$1/error.log" 2>/dev/null)"
  return 1
}

http_layer() {
  install_missing || return 0
  "$build/server/sablecrest-server" --listen 127.0.0.1:0 --db "$work/bare.db" --bench-endpoint \
    --quiet >"$work/bare.txt" 2>"$work/bare.log" &
  pids+=($!)
  for _ in $(seq 100); do
    grep -q '^listening on ' "$work/bare.txt" 2>/dev/null && break
    sleep 0.1
  done
  local url
  url=$(sed -n 's/^listening on //p' "$work/bare.txt")
  [[ -n $url ]] || { echo "the server did not start: $(cat "$work/bare.log")"; return 0; }
  local quiet_port logged_port bare nginx nginx_logged
  quiet_port=$(free_port)
  start_nginx "$quiet_port" off || return 0
  logged_port=$(free_port)
  start_nginx "$logged_port" on || return 0
  bare=$(wrk_rate "${url}bare?bytes=64")
  nginx=$(wrk_rate "http://127.0.0.1:$quiet_port/bare")
  nginx_logged=$(wrk_rate "http://127.0.0.1:$logged_port/bare")
  echo "HTTP layer, wrk -t4 -c64 POST, 64-byte answers, $(nproc) cores:"
  printf '  %-40s %9.0f req/s\n' "sablecrest-server bare endpoint (quiet)" "$bare"
  printf '  %-40s %9.0f req/s  ratio bare/nginx %.2f (goal >= 0.50)\n' "nginx, no access log" "$nginx" \
    "$(ratio "$bare" "$nginx")"
  printf '  %-40s %9.0f req/s  ratio bare/nginx %.2f\n' "nginx, a log line per request" "$nginx_logged" \
    "$(ratio "$bare" "$nginx_logged")"
}

http_layer

# Durable commits on both back ends (see above).
SABLECREST_PG_FSYNC=on "$root/tests/server/pg-cluster.sh" start "$state" >/dev/null
pg=()
if [[ -f "$state/conninfo" ]]; then
  pg=(--pg "$(cat "$state/conninfo")")
else
  echo "PostgreSQL figures skipped: $(cat "$state/skipped" 2>/dev/null)"
fi
"$build/bench/server/bench_server" "${pg[@]}" --sqlite-synchronous full \
  --many-users "${SABLECREST_BENCH_MANY_USERS:-100000}" \
  --wal-seconds "${SABLECREST_BENCH_WAL_SECONDS:-60}" "$@"
