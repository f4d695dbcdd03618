# Sourced by the window tests: a work folder of the test's own ($work), the background processes
# it starts ($pids, all killed with the folder removed when the test ends), and start_display,
# which starts Xvfb on a free display number and exports DISPLAY.
work=$(mktemp -d /tmp/sc_window_XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_display() {
  # Xvfb picks a free number and writes it to the pipe.
  exec 3<> <(:)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  local number
  read -r -t 10 number <&3 || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$number"
}
