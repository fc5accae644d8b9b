#!/usr/bin/env bash
# record_practice_look.sh CHROMIUM RECORDER SOURCE_ROOT OUT [scaled]
#
# Records the practice page's second look (#look=2) as a user would record their game for
# tilewright-learn: Chromium's app window on a private Xvfb with no window manager, each screen
# recorded with tilewright-record (RECORDER) into OUT/NAME.png and OUT/NAME.json. What each
# recording shows is written by hand in OUT/NAME.txt (a screen sample).
#
# learn-*: the twelve recordings a look is learned from: the board eight times with every letter
#          on the rack twice, in two slots (the board shows every letter as a tile and as a
#          blank), the board
#          with a word laid ready (Play lit) and the notice's Close button, and the screens with
#          a button that a short game meets (kinds 2, 3 and 5).
# check-*: other screens of the same look, never learned from, that the learned look must read.
# more-*:  the screens the eight do not show (kinds 1, 4 and 6), for a fuller look.
# With "scaled": the twelve learn-* recordings only, the page drawn at 150 % in a window away from
# the screen's top-left corner (tests/data/looks/practice-2-scaled).
set -euo pipefail

chromium_binary=$1 recorder=$2 root=$3 out=$4 set=${5:-}
mkdir -p "$out"
source "$root/scripts/lib/xvfb.sh"
source "$root/scripts/lib/chromium.sh"
position=0,0
if [ "$set" = scaled ]; then
  xvfb_start 1920x1280
  chromium_scale=1.5
  position=120,90
else
  xvfb_start
fi

profile=$(mktemp -d)
browser=""
cleanup() {
  if [ -n "$browser" ]; then
    kill "$browser" 2>/dev/null || true
    wait "$browser" 2>/dev/null || true
  fi
  rm -rf "$profile"
  xvfb_stop
}
trap cleanup EXIT

page_window() {
  local tries
  for tries in $(seq 300); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Practice - '; then return 0; fi
    sleep 0.1
  done
  echo "record: the practice page did not start" >&2
  return 1
}

record() {  # record NAME FRAGMENT
  local name=$1 url="file://$root/practice/index.html#look=2&$2"
  chromium_start "$profile/$name" --app="$url" --window-position=$position --window-size=848,600
  browser=$chromium_pid
  page_window
  "$recorder" --delay 1500 "$out/$name.json"
  kill "$browser"
  wait "$browser" 2>/dev/null || true
  browser=""
}

record learn-letters-1 "script=letters&screen=7&rack=abcdefg"
record learn-letters-2 "script=letters&screen=7&rack=hijklmn"
record learn-letters-3 "script=letters&screen=7&rack=opqrstu"
record learn-letters-4 "script=letters&screen=7&rack=vwxyz??"
record learn-letters-5 "script=letters&screen=7&rack=bcdefgh"
record learn-letters-6 "script=letters&screen=7&rack=ijklm??"
record learn-letters-7 "script=letters&screen=7&rack=nopqrst"
record learn-letters-8 "script=letters&screen=7&rack=uvwxyza"
record learn-board-play "script=demoplay&screen=7"
record learn-screen-2 "screen=2"
record learn-screen-3 "screen=3"
record learn-screen-5 "script=demo&screen=5"
[ "$set" != scaled ] || exit 0
record check-board-player "script=demo&screen=7"
record check-board-opponent "script=demo&screen=7&turn=opponent&notice=0"
record check-board-move "script=demoplay&screen=7&notice=0"
record check-board-late "script=lategame&screen=7"
record check-screen-5 "script=short&screen=5"
record check-screen-3 "script=short&screen=3"
record more-screen-1 "screen=1"
record more-screen-4 "screen=4"
record more-screen-6 "screen=6"
