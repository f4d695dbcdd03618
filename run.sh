#!/usr/bin/env bash
# Sets up what is missing, builds, starts a local ranking server on loopback (SQLite in the
# build folder) and starts the game pointed at it: in a window where there is a display,
# otherwise the autoplay demo headless (the game plays itself and writes a picture of every
# screen to build/demo/screenshots/ unless --screenshot says where). Arguments are passed to
# the game as they are (`./run.sh --help` lists them).
# The server stops when the game ends; its log is build/ranking/server.log.
#
# ./run.sh --web builds the browser version (scripts/web.sh) and serves it on loopback
# (port $SABLECREST_WEB_PORT, 8080 by default) beside the ranking server, which lets that page
# in; it prints the one address to open and serves until Ctrl-C.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${SABLECREST_BUILD_DIR:-$root/build}
game="$build/main/sablecrest"

serve_web() {
  local site port origin url pid_file=$build/ranking/web-server.pid
  site=$("$root/scripts/web.sh" | tail -1)
  port=${SABLECREST_WEB_PORT:-8080}
  origin="http://127.0.0.1:$port"
  mkdir -p "$build/ranking"
  trap 'kill "$(cat "$pid_file" 2>/dev/null)" 2>/dev/null || true; rm -f "$pid_file"' EXIT
  if url=$("$root/scripts/ranking-server.sh" "$build" "$pid_file" "$build/ranking" \
    --allow-origin "$origin"); then
    printf '{"rankingServer": "%s"}\n' "$url" >"$site/config.json"
    echo "Ranking server: $url (log: $build/ranking/server.log)"
  else
    rm -f "$site/config.json"
    echo "Ranking server did not start; the game runs offline" >&2
  fi
  echo "Open $origin/ in a browser (Ctrl-C stops)"
  python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" 2>>"$build/ranking/web.log"
}

given() { # given OPTION ARGS...: whether OPTION (or OPTION=...) is among ARGS
  local option=$1 arg
  shift
  for arg in "$@"; do
    [[ $arg == "$option" || $arg == "$option="* ]] && return 0
  done
  return 1
}

if given --web "$@"; then
  serve_web
  exit 0
fi

if given --help "$@" || given -h "$@" || given --version "$@"; then
  exec "$game" "$@"
fi

# Without a display (and without --headless) the game plays itself: the autoplay demo.
demo_mode=1
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" || -n "${SDL_VIDEODRIVER:-}" ]] ||
  given --headless "$@"; then
  demo_mode=0
fi

server_pid="$build/ranking/server.pid"
mkdir -p "$build/ranking"
stop_server() {
  if [[ -f "$server_pid" ]]; then
    kill "$(cat "$server_pid")" 2>/dev/null || true
    rm -f "$server_pid"
  fi
}
trap stop_server EXIT
# A player's server keeps the real clock; the demo's has a database of its own and a season
# chosen on purpose (one that plays ranking map 100), so the demo never depends on the date.
server_args=("$build/ranking")
if ((demo_mode)); then
  rm -rf "$build/demo/ranking"
  read -r offset _ < <("$root/scripts/season-offset.sh" "$build/server/sablecrest-server" 100)
  server_args=("$build/demo/ranking" --clock-offset "$offset")
fi
if url=$("$root/scripts/ranking-server.sh" "$build" "$server_pid" "${server_args[@]}"); then
  export SABLECREST_RANKING_SERVER_URL="$url"
  echo "Ranking server: $url (log: ${server_args[0]}/server.log)"
else
  echo "Ranking server did not start; the game runs offline" >&2
fi

status=0
if ((!demo_mode)); then
  "$game" "$@" || status=$?
  exit "$status"
fi
# Without a display the game plays itself: the autoplay run (a new game in a folder of its
# own, so a player's save is never touched) through the first dungeons, the shop, gear, skills,
# a second hero, the settings and the ranking, writing a picture of every screen it passes.
demo="$build/demo"
rm -rf "$demo/data"
mkdir -p "$demo/data"
extra=(--headless --autoplay --data-dir "$demo/data")
if ! given --screenshot "$@"; then
  shots="$demo/screenshots"
  rm -rf "$shots"
  extra+=(--screenshot "$shots")
  echo "No display: the game plays itself headless (the autoplay demo); screenshots go to $shots"
else
  echo "No display: the game plays itself headless (the autoplay demo)"
fi
"$game" "${extra[@]}" "$@" || status=$?
[[ -n "${shots:-}" ]] && echo "Screenshots of every screen the demo passed: $shots"
exit "$status"
