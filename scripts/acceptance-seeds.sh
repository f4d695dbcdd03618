#!/usr/bin/env bash
# The acceptance run (the headless autoplay) for many seeds on every ranking map, in parallel:
# each run gets a ranking server of its own whose clock is moved into a season that plays the
# map (scripts/season-offset.sh), plays from a new game to the ranking screen, and must leave
# its points on that server under the player's own id, having opened no web address. One line
# per run; the exit status is 0 when every run passed. A failed run's output and pictures stay
# in the work folder it names. --window plays in windows on $DISPLAY instead (a fixed step of
# three 60ths of a second, so that a window runs as fast as it draws).
#
#   scripts/acceptance-seeds.sh [--seeds "1 2 ... 10"] [--maps "100 101 102 103"] [--jobs N] [--window] [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seeds="1 2 3 4 5 6 7 8 9 10"
maps="100 101 102 103"
jobs=$(nproc)
mode="--headless"
build=${SABLECREST_BUILD_DIR:-$root/build}
while (($#)); do
  case $1 in
    --seeds) seeds=$2; shift 2 ;;
    --maps) maps=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --window) mode="--fixed-dt 0.05"; shift ;;
    -h|--help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "acceptance-seeds: unknown option $1 (see --help)" >&2; exit 2 ;;
    *) build=$1; shift ;;
  esac
done
for tool in "$build/main/sablecrest" "$build/server/sablecrest-server" "$build/tools/data/sablecrest-data"; do
  [[ -x $tool ]] || { echo "acceptance-seeds: $tool is missing; build first (scripts/build.sh)" >&2; exit 2; }
done
command -v jq >/dev/null || { echo "acceptance-seeds: jq is missing (scripts/setup.sh installs it)" >&2; exit 2; }
work=$(mktemp -d /tmp/sc_acceptance_XXXXXX)
if [[ $mode != --headless && -z ${DISPLAY:-} ]]; then
  echo "acceptance-seeds: --window needs a display (DISPLAY is unset)" >&2
  exit 2
fi
export build root work mode

# One run: prints "PASS map M seed S ..." or "FAIL ..." and leaves its files on a failure.
one_run() {
  local map=$1 seed=$2
  local dir="$work/map$map-seed$seed" server="$build/server/sablecrest-server"
  mkdir -p "$dir/data"
  local offset season period
  read -r offset season period < <("$root/scripts/season-offset.sh" "$server" "$map")
  "$server" --listen 127.0.0.1:0 --db "$dir/ranking.db" --clock-offset "$offset" --quiet \
    >"$dir/listening.txt" 2>"$dir/server.log" &
  local pid=$! url="" started=$SECONDS
  for _ in $(seq 100); do
    url=$(sed -n 's/^listening on //p' "$dir/listening.txt" 2>/dev/null)
    [[ -n $url ]] && break
    sleep 0.1
  done
  local status=0
  if [[ -z $url ]]; then
    echo "FAIL map $map seed $seed: the ranking server did not start ($dir/server.log)"
    kill "$pid" 2>/dev/null || true
    return 1
  fi
  # shellcheck disable=SC2086 # the mode is one or two words on purpose
  SABLECREST_RANKING_SERVER_URL=$url SABLECREST_URL_LOG="$dir/urls.txt" SDL_AUDIODRIVER=dummy \
    timeout 900 "$build/main/sablecrest" $mode --autoplay --seed "$seed" \
    --data-dir "$dir/data" --screenshot "$dir/shots" >"$dir/out.txt" 2>&1 || status=$?
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  local why=""
  local user played score
  "$build/tools/data/sablecrest-data" decode-save "$dir/data/data" "$dir/save.json" 2>/dev/null || true
  user=$(jq -r '.userid // ""' "$dir/save.json" 2>/dev/null || true)
  played=$(jq -r '100 + ((.current_season // -100) % 4)' "$dir/save.json" 2>/dev/null || true)
  score=$("$server" --db "$dir/ranking.db" admin ranking "$season" "$period" 2>/dev/null |
    jq -r --arg uid "$user" '[.ranking_data[]? | select(.uid == $uid) | .score][0] // 0')
  if ((status != 0)); then
    why="the autoplay ended with status $status: $(grep -m1 -i 'fail' "$dir/out.txt" || tail -1 "$dir/out.txt")"
  elif [[ $played != "$map" ]]; then
    why="the game played map $played"
  elif [[ -z $user ]]; then
    why="the game never logged in"
  elif ! awk -v s="$score" 'BEGIN { exit !(s > 0) }'; then
    why="the server holds no points for $user in season $season period $period"
  elif [[ -s $dir/urls.txt ]]; then
    why="the run opened addresses: $(tr '\n' ' ' <"$dir/urls.txt")"
  fi
  local took=$((SECONDS - started))
  if [[ -n $why ]]; then
    echo "FAIL map $map seed $seed (${took} s): $why; see $dir"
    return 1
  fi
  echo "PASS map $map seed $seed (${took} s): $score points on the server, $(grep -c 'step .* done' "$dir/out.txt" || true) steps done"
  rm -rf "$dir"
}
export -f one_run

started=$SECONDS
status=0
for map in $maps; do
  for seed in $seeds; do
    echo "$map $seed"
  done
done | xargs -P "$jobs" -L 1 bash -c 'one_run "$0" "$1"' >"$work/results.txt" || status=$?
sort -k3,3n -k5,5n "$work/results.txt"
runs=$(wc -l <"$work/results.txt")
failed=$(grep -c '^FAIL' "$work/results.txt" || true)
echo "acceptance-seeds: $((runs - failed)) of $runs runs passed in $((SECONDS - started)) s (seeds: $seeds; maps: $maps)"
if ((failed == 0 && status == 0)); then
  rm -rf "$work"
  exit 0
fi
exit 1
