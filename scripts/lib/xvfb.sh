# Starts and stops a private Xvfb for the scripts that need a display of known size and no window
# manager. Source it, then:
#   xvfb_start [WIDTHxHEIGHT]   # picks a free display number, waits until it answers, exports
#                               # DISPLAY and stops the server when the script exits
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
  local n
  for n in $(seq 90 140); do
    # Taken, or left behind by a server that died: either way not ours to use.
    if [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; then continue; fi
    Xvfb ":$n" -screen 0 "${1:-1280x1024}x24" -nolisten tcp -noreset >"$xvfb_log" 2>&1 &
    xvfb_pid=$!
    local tries
    for tries in $(seq 100); do
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      # Another script may have claimed the same number a moment before us: try the next one.
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  echo "xvfb: could not start a virtual display; the last attempt said:" >&2
  cat "$xvfb_log" >&2
  return 1
}
