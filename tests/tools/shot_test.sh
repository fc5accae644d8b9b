#!/usr/bin/env bash
# tests/tools/shot_test.sh SHOT DATA: tilewright-shot refuses what it cannot do as asked, with a
# message and a failure status, and makes nothing it was not asked for.
set -u
shot=$1 data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
desktop=(--desktop "recorded:$data/screens/board-player.json")
failures=0

# expect NAME STATUS TEXT ARGS...: runs the tool, which must end with STATUS and say TEXT.
expect() {
  local name=$1 status=$2 text=$3
  shift 3
  "$shot" "${desktop[@]}" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$status" ] || ! grep -qF -- "$text" "$work/err" "$work/out"; then
    echo "FAIL $name: status $got (wanted $status), wanted \"$text\" in:" >&2
    cat "$work/out" "$work/err" >&2
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

expect "--at that is no point" 2 '--at needs X,Y, two whole numbers, not "abc"' --at abc --out "$work/at.png"
expect "--at with one number" 2 'not "10"' --at 10 --out "$work/at.png"
[ -e "$work/at.png" ] && { echo "FAIL: a picture was saved after a refused --at" >&2; failures=$((failures + 1)); }

expect "--out in a folder that is not there" 2 "of --out does not exist" --out "$work/no/such/folder/x.png"
[ -e "$work/no" ] && { echo "FAIL: --out made folders" >&2; failures=$((failures + 1)); }

expect "a position that cannot be opened" 1 "message: " --board "$work/missing.tsb" --rack abc --out "$work/b.png"

expect "a position that opens" 0 "$work/c.png" --board "$data/midgame.tsb" --rack aeinrst --at 10,20 --out "$work/c.png"
[ -s "$work/c.png" ] || { echo "FAIL: no picture saved" >&2; failures=$((failures + 1)); }

exit $((failures > 0))
