#!/usr/bin/env bash
# tests/shell/topmost_option_test.sh TILEWRIGHT DATA: switching "Always on top" in Program Options,
# with the keyboard as a user may, on a real X server: the program takes the setting at once and
# runs on (changing a shown window's flags once made Qt take it for the last window closing).
set -u
program=$1 data=$2
: "${DISPLAY:?the test needs an X server (scripts/test starts one)}"
work=$(mktemp -d)
pid=""
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
settings="$XDG_CONFIG_HOME/Tessarix Scanner/Tessarix Scanner.ini"
mkdir -p "$(dirname "$settings")"
failures=0
fail() {
  echo "FAIL $*" >&2
  failures=$((failures + 1))
}

# The window on the display, or nothing after 30 s.
window_named() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -z "$id" ] || { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

for start in 1 0; do  # on top at first, then not: the box is switched the other way each time
  printf '[General]\nAlwaysOnTop=%s\n' "$start" >"$settings"
  "$program" --desktop "recorded:$data/screens/board-player.json" >"$work/out" 2>&1 &
  pid=$!
  main=$(window_named "Tilewright 2.4 - Pogo Version") || { fail "AlwaysOnTop=$start: no main window"; break; }
  sleep 1  # the startup actions (the window made topmost) run once it is shown
  # Keys go through XTest to the window with the focus, as a user's do.
  xdotool windowfocus --sync "$main"
  xdotool key ctrl+p
  options=$(window_named "Program Options") || { fail "AlwaysOnTop=$start: Ctrl+P opened no options"; break; }
  # "Always on top" has the focus when the dialog opens: Space switches it, Enter is OK.
  xdotool windowfocus --sync "$options"
  xdotool key space Return
  # The setting is saved once the dialog has closed; a loaded machine may take its time.
  for _ in $(seq 150); do
    grep -q "^AlwaysOnTop=$((1 - start))" "$settings" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 1  # long enough for a quit that follows the save
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    fail "AlwaysOnTop=$start: the program ended (status $?) when the option was switched"
    cat "$work/out" >&2
    pid=""
    continue
  fi
  grep -q "^AlwaysOnTop=$((1 - start))" "$settings" || fail "AlwaysOnTop=$start: the switched option was not saved: $(cat "$settings")"
  xdotool search --onlyvisible --name "^Tilewright 2.4 - Pogo Version\$" >/dev/null ||
    fail "AlwaysOnTop=$start: the main window is no longer shown"
  kill "$pid"
  wait "$pid" 2>/dev/null
  pid=""
done

exit $((failures > 0))
