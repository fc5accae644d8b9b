# Starts and stops a private Xvfb for the scripts that need a display of known size and no window
# manager. Source it, then:
#   xvfb_start [WIDTHxHEIGHT]   # starts a server on a free display number, waits until it
#                               # answers, exports DISPLAY and stops the server when the script
#                               # exits
# The screen is 1280 x 1024 x 24 unless a size is given: the size the X11 tests and the capture
# benchmark expect.
#
# Qt wants a private runtime folder (XDG_RUNTIME_DIR) beside a display, which a desktop session
# gives and a virtual display does not: when none is set, xvfb_start makes one (mode 0700) and
# exports it, and xvfb_stop removes it.

xvfb_pid=""
xvfb_log=""
xvfb_runtime=""

xvfb_stop() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  fi
  if [ -n "$xvfb_log" ]; then
    rm -f "$xvfb_log"
    xvfb_log=""
  fi
  if [ -n "$xvfb_runtime" ]; then
    [ "${XDG_RUNTIME_DIR:-}" != "$xvfb_runtime" ] || unset XDG_RUNTIME_DIR
    rm -rf "$xvfb_runtime"
    xvfb_runtime=""
  fi
}

xvfb_start() {
  xvfb_log=$(mktemp "${TMPDIR:-/tmp}/xvfb.XXXXXX")
  trap xvfb_stop EXIT
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    xvfb_runtime=$(mktemp -d "${TMPDIR:-/tmp}/runtime.XXXXXX")
    export XDG_RUNTIME_DIR=$xvfb_runtime
  fi
  # The server picks a free display number itself (under the X lock files) and writes it once it
  # takes connections: two scripts started at once can never end up sharing one display, as they
  # could when each tried numbers and asked whichever server answered.
  local number_file
  number_file=$(mktemp "${TMPDIR:-/tmp}/xvfb-display.XXXXXX")
  Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp -noreset 3>"$number_file" >"$xvfb_log" 2>&1 &
  xvfb_pid=$!
  local number="" tries
  for tries in $(seq 100); do
    number=$(tr -dc 0-9 <"$number_file")
    [ -z "$number" ] || break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number_file"
  if [ -n "$number" ] && xdpyinfo -display ":$number" >/dev/null 2>&1; then
    export DISPLAY=":$number"
    return 0
  fi
  echo "xvfb: could not start a virtual display; it said:" >&2
  cat "$xvfb_log" >&2
  xvfb_stop
  return 1
}
