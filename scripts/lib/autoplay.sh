# Shows the program playing the practice game by itself, for the scripts that watch it (soak,
# make-animation): on a private Xvfb (xvfb.sh) the page in Chromium at the left, tilewright at
# the right with auto play on and "Always play again" set in a private settings file. Source it,
# then:
#   autoplay_start BUILD PRIVATE FRAGMENT LOG [SETTING=VALUE...]
#                                               # BUILD holds bin/tilewright; PRIVATE an empty
#                                               # directory for Chromium's profile and the
#                                               # settings; FRAGMENT the page's (e.g. tally=1);
#                                               # LOG gets the program's output; more settings
#                                               # (e.g. SortByEquity=1) follow. Sets
#                                               # $tilewright_pid and $page_window (its X id)
#   autoplay_stop                               # ends the program, Chromium and the Xvfb:
#                                               # call it from the script's EXIT trap
# The screen is $autoplay_width x $autoplay_height.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/chromium.sh"

autoplay_width=1124
autoplay_height=600
tilewright_pid=""
page_window=""

autoplay_stop() {
  local pid
  for pid in $tilewright_pid $chromium_pid; do kill "$pid" 2>/dev/null || true; done
  for pid in $tilewright_pid $chromium_pid; do wait "$pid" 2>/dev/null || true; done
  tilewright_pid=""
  chromium_pid=""
  xvfb_stop
}

autoplay_start() {
  local build=$1 private=$2 fragment=$3 log=$4
  shift 4
  # xvfb_start sets its own EXIT trap: the caller's, which is to call autoplay_stop, comes back.
  local caller_trap
  caller_trap=$(trap -p EXIT)
  xvfb_start "${autoplay_width}x${autoplay_height}"
  eval "${caller_trap:-trap autoplay_stop EXIT}"
  chromium_start "$private/chromium" --app="file://$PWD/practice/index.html#$fragment" \
    --window-position=0,0 --window-size=848,600

  # The user's own settings are neither read nor written.
  export XDG_CONFIG_HOME=$private/config XDG_RUNTIME_DIR=$private/runtime
  mkdir -p "$XDG_CONFIG_HOME/Tessarix Scanner" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  printf '[General]\nAlwaysPlayAgain=1\nAlwaysOnTop=0\nPlaySoundOnStartup2=0\n' \
    >"$XDG_CONFIG_HOME/Tessarix Scanner/Tessarix Scanner.ini"
  [ $# -eq 0 ] || printf '%s\n' "$@" >>"$XDG_CONFIG_HOME/Tessarix Scanner/Tessarix Scanner.ini"
  "$build/bin/tilewright" --auto-play >"$log" 2>&1 &
  tilewright_pid=$!

  # Without a window manager the program's window opens in the middle of the screen, over the
  # game: it goes to the right edge.
  local window
  window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$tilewright_pid" --name Tilewright | head -1) || true
  if [ -z "$window" ]; then
    echo "the program's window did not appear in 60 s; its output is in $log" >&2
    return 1
  fi
  local WIDTH=252
  eval "$(xdotool getwindowgeometry --shell "$window" | grep '^WIDTH=')"
  xdotool windowmove "$window" $((autoplay_width - WIDTH)) 0
  page_window=$(timeout 60 xdotool search --sync --name '^Practice - ' | head -1) || true
  if [ -z "$page_window" ]; then
    echo "the practice page did not open in Chromium in 60 s" >&2
    return 1
  fi
}
