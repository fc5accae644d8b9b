#!/usr/bin/env bash
# wine_prefix.sh start|stop WINESERVER: makes a fresh wine prefix in $WINEPREFIX and keeps its
# wine server running for the tests that follow, or stops that server.
#
# wineboot's own messages (its errors included, whatever WINEDEBUG the tests run with) go to
# wineboot.log beside the prefix, which is kept. When wineboot fails, the prefix is made once more
# with a fresh wine server; a second failure prints the log, what the display and the wine servers
# looked like, and where the log is.
set -euo pipefail
action=$1 wineserver=$2
: "${WINEPREFIX:?WINEPREFIX names the prefix}"
log=$(cd "$(dirname "$WINEPREFIX")" 2>/dev/null && pwd)/wineboot.log

# Stops the prefix's server and waits until it is gone: a server that is still shutting down
# while the next one starts in a prefix of the same name is served neither's requests.
stop_server() {
  [ -d "$WINEPREFIX" ] || return 0
  "$wineserver" -k </dev/null >/dev/null 2>&1 || true
  "$wineserver" -w </dev/null >/dev/null 2>&1 || true
}

# What a failed attempt leaves to read, appended to the log.
describe_failure() {
  local status=$1 answers="does not answer"
  xdpyinfo >/dev/null 2>&1 && answers="answers"
  {
    echo "--- wineboot -i ended with status $status; the display $DISPLAY $answers"
    echo "--- wine servers running:"
    local servers
    servers=$(pgrep -d, -x 'wineserver(64)?' || true)
    if [ -n "$servers" ]; then ps -o pid,etimes,args -p "$servers"; else echo "(none)"; fi
    echo "--- other wine processes: $(ps -eo args | grep -c '^[A-Z]:\\.*[.]exe')"
    echo "--- the prefix:"
    ls -la "$WINEPREFIX" 2>&1 || true
    echo "--- free space there: $(df -h --output=avail "$WINEPREFIX" 2>/dev/null | tail -n 1)"
  } >>"$log"
}

make_prefix() {
  stop_server
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # The server stays up between the tests (each wine start then takes a fraction of a second).
  # It and the services wineboot starts live on after this script: they must not hold the
  # test's output open, or ctest waits for them; their output goes to the log.
  "$wineserver" -p </dev/null >>"$log" 2>&1 || return
  # "-all,err+all": errors only. Debian's wine wrapper also warns of a missing 32-bit wine
  # unless WINEDEBUG starts with -all, which would read as a cause in a failure's log.
  WINEDEBUG=-all,err+all wineboot -i </dev/null >>"$log" 2>&1
}

case $action in
  start)
    if [ -z "${DISPLAY:-}" ]; then
      echo "wine_prefix: the Windows tests need a display (scripts/test starts one)" >&2
      exit 1
    fi
    : >"$log"
    for attempt in 1 2; do
      echo "--- attempt $attempt: $(date '+%F %T'), $(wine --version 2>/dev/null)" >>"$log"
      status=0
      make_prefix || status=$?
      if ((status == 0)); then
        note=""
        ((attempt == 1)) || note=" on the second attempt (the first one's messages are in $log)"
        echo "wine_prefix: $(wine --version 2>/dev/null) prefix made in $WINEPREFIX$note"
        exit 0
      fi
      describe_failure "$status"
      ((attempt == 2)) || echo "wine_prefix: wineboot failed (status $status); once more with a fresh wine server" >&2
    done
    cat "$log" >&2
    echo "wine_prefix: wineboot could not make the prefix (status $status, twice); log kept in $log" >&2
    exit 1
    ;;
  stop)
    stop_server
    ;;
  *)
    echo "wine_prefix: start or stop" >&2
    exit 2
    ;;
esac
