#!/usr/bin/env bash
# record_practice_screens.sh CHROMIUM RECORDER SOURCE_ROOT OUT [scaled]
#
# Records the practice page as the assistant sees it: Chromium's app window (or, for one
# recording, an ordinary browser window with its tabs and toolbar) on a private Xvfb with no
# window manager, recorded with tilewright-record (RECORDER) into OUT/NAME.png and
# OUT/NAME.json. With "scaled": instead the page drawn at other display scales, and under a
# warning bar, on a screen large enough for the page at 200 % (tests/data/scaled). What each recording shows is written by hand in OUT/NAME.txt (a screen sample);
# this script only makes the pictures and window lists, so run it after changing the page and
# check the samples still hold (the recognition tests and tilewright-glyphs read them).
set -euo pipefail

chromium_binary=$1 recorder=$2 root=$3 out=$4 set=${5:-}
mkdir -p "$out"
source "$root/scripts/lib/xvfb.sh"
source "$root/scripts/lib/chromium.sh"
if [ "$set" = scaled ]; then xvfb_start 1920x1280; else xvfb_start; fi

profile=$(mktemp -d)
browser=""
cover=""
cleanup() {
  local pid
  for pid in $cover $browser; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$profile"
  xvfb_stop
}
trap cleanup EXIT

# The page's window, once its title shows the page has started (or "" after 30 s).
page_window() {
  local tries
  for tries in $(seq 300); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Practice - '; then return 0; fi
    sleep 0.1
  done
  echo "record: the practice page did not start" >&2
  return 1
}

record() {  # record NAME FRAGMENT [covered|browser|infobar|app [SCALE]]
  local name=$1 url="file://$root/practice/index.html#$2"
  local chromium_scale=${4:-1} chromium_infobar=""
  [ "${3:-}" != infobar ] || chromium_infobar=1
  if [ "${3:-}" = browser ]; then
    # Tabs and toolbar take the top 87 pixels of Chromium's own frame (no window manager draws
    # one), so this size leaves the page 848 x 600 below them; away from the screen's corner,
    # window and screen coordinates differ as well.
    args=("$url" --window-position=37,52 --window-size=848,687)
  else
    args=(--app="$url" --window-position=0,0 --window-size=848,600)
  fi
  # A fresh profile each time: nothing of one recording's page may show in the next.
  chromium_start "$profile/$name" "${args[@]}"
  browser=$chromium_pid
  page_window
  if [ "${3:-}" = covered ]; then
    # Another program's window over the right part of the board and the Play button.
    xmessage -geometry 300x160+560+430 -title "Another program" "A window over the game" >/dev/null 2>&1 &
    cover=$!
  fi
  "$recorder" --delay 1500 "$out/$name.json"
  if [ -n "$cover" ]; then kill "$cover"; wait "$cover" 2>/dev/null || true; cover=""; fi
  kill "$browser"
  wait "$browser" 2>/dev/null || true
  browser=""
}

if [ "$set" = scaled ]; then
  # The page at the display scales of laptops and scaled desktops (the window's size is given in
  # page pixels), and under a warning bar that pushes the rack past the window's bottom edge.
  for scale in 1.1 1.25 1.5 2.0; do
    record "board-$scale" "script=demo&screen=7" app "$scale"
    record "letters-1-$scale" "script=letters&screen=7&rack=abcdefg" app "$scale"
    record "letters-4-$scale" "script=letters&screen=7&rack=vwxyz??" app "$scale"
  done
  record screen-3-1.5 "screen=3" app 1.5
  record board-browser-1.5 "script=demo&screen=7" browser 1.5
  record board-infobar "script=demo&screen=7" infobar
  exit 0
fi

for kind in 1 2 3 4 6; do record "screen-$kind" "screen=$kind"; done
record screen-5 "script=demo&screen=5"
record board-player "script=demo&screen=7"
record board-opponent "script=demo&screen=7&turn=opponent&notice=0"
record board-move "script=demoplay&screen=7&notice=0"
record letters-1 "script=letters&screen=7&rack=abcdefg"
record letters-2 "script=letters&screen=7&rack=hijklmn"
record letters-3 "script=letters&screen=7&rack=opqrstu"
record letters-4 "script=letters&screen=7&rack=vwxyz??"
record board-covered "script=demo&screen=7&notice=0" covered
record board-browser "script=demo&screen=7" browser
record board-late "script=lategame&screen=7"
