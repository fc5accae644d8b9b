#!/usr/bin/env bash
# wine_prefix.sh start|stop WINESERVER: makes a fresh wine prefix in $WINEPREFIX and keeps its
# wine server running for the tests that follow, or stops that server.
set -euo pipefail
action=$1 wineserver=$2
: "${WINEPREFIX:?WINEPREFIX names the prefix}"
case $action in
  start)
    if [ -z "${DISPLAY:-}" ]; then
      echo "wine_prefix: the Windows tests need a display (scripts/test starts one)" >&2
      exit 1
    fi
    [ ! -d "$WINEPREFIX" ] || "$wineserver" -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    # The server stays up between the tests (each wine start then takes a fraction of a second).
    # It and the services wineboot starts live on after this script: they must not hold the
    # test's output open, or ctest waits for them; wineboot's output goes to a log.
    log=$WINEPREFIX/../wineboot.log
    "$wineserver" -p </dev/null >/dev/null 2>&1
    if ! wineboot -i </dev/null >"$log" 2>&1; then
      cat "$log"
      echo "wine_prefix: wineboot could not make the prefix" >&2
      exit 1
    fi
    echo "wine_prefix: $(wine --version 2>/dev/null) prefix made in $WINEPREFIX"
    ;;
  stop)
    "$wineserver" -k 2>/dev/null || true
    ;;
  *)
    echo "wine_prefix: start or stop" >&2
    exit 2
    ;;
esac
