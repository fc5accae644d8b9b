#!/usr/bin/env bash
# tests/shell/end_signal_test.sh TILEWRIGHT DATA: a session's end (SIGTERM at logout or shutdown,
# SIGHUP when the terminal goes, Ctrl+C's SIGINT) closes the program as Exit does: it ends with
# status 0 and keeps the board, the letters and the window's place for the next start.
set -u
program=$1 data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
settings="$XDG_CONFIG_HOME/Tessarix Scanner/Tessarix Scanner.ini"
failures=0
fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}

for signal in TERM HUP INT; do
  rm -rf "$XDG_CONFIG_HOME"
  mkdir -p "$(dirname "$settings")"
  # A board and letters from the last run, which this run must keep in turn.
  printf '[Tilewright]\nKeptBoard="008,008,c\\n008,009,a\\n008,010,t\\n"\nKeptRack=sbe\n' >"$settings"
  "$program" --desktop "recorded:$data/screens/board-player.json" >"$work/out" 2>&1 &
  pid=$!
  # The handler is in place once the process catches the signal (its bit in SigCgt).
  caught=""
  for _ in $(seq 300); do
    mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null)
    number=$(kill -l "$signal")
    if [ -n "$mask" ] && (((16#$mask >> (number - 1)) & 1)); then caught=yes; break; fi
    sleep 0.1
  done
  [ -n "$caught" ] || fail "SIG$signal: the program never came to catch it"
  sleep 0.5  # into the window's event loop
  kill -s "$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  ((status == 0)) || { fail "SIG$signal: the program ended with status $status"; cat "$work/out" >&2; }
  grep -q '^WindowPlace=' "$settings" || fail "SIG$signal: the window's place was not kept"
  grep -q '^KeptRack=sbe' "$settings" || fail "SIG$signal: the letters were not kept: $(grep KeptRack "$settings")"
  grep -q '^KeptBoard=.*008,009,a' "$settings" || fail "SIG$signal: the board was not kept"
done

exit $((failures > 0))
