#!/usr/bin/env bash
# The Windows tests' fixture when wineboot fails: it tries once more with a fresh wine server,
# and if that fails too, it says why (wineboot's own messages, not hidden by the tests' WINEDEBUG)
# and where the log it keeps is. Stand-ins for wine, wineboot and the wine server take the place
# of the real ones, so that the failure can be made at will.
set -uo pipefail
script=$(cd "$(dirname "$0")/../windows" && pwd)/wine_prefix.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}
expect_in() {  # CASE TEXT FILE
  grep -qF -- "$2" "$3" || { fail "$1: \"$2\" missing from $(basename "$3"):"; sed 's/^/    /' "$3"; }
}

mkdir -p "$work/bin"
# wineboot fails the number of times in $work/failures, then succeeds; each run is counted.
cat >"$work/bin/wineboot" <<'STUB'
#!/usr/bin/env bash
echo "wineboot $* WINEDEBUG=$WINEDEBUG" >>"$STUB_CALLS"
left=$(cat "$STUB_FAILURES")
if ((left > 0)); then
  echo $((left - 1)) >"$STUB_FAILURES"
  echo "0024:err:virtual:map_user_shared_data failed to map the shared user data: c0000018" >&2
  exit 1
fi
mkdir -p "$WINEPREFIX/drive_c"
STUB
cat >"$work/bin/wineserver" <<'STUB'
#!/usr/bin/env bash
echo "wineserver $*" >>"$STUB_CALLS"
STUB
printf '#!/bin/sh\necho wine-8.0-stub\n' >"$work/bin/wine"
chmod +x "$work/bin/"*

run_fixture() {  # CASE FAILURES: runs the fixture in a fresh folder, wineboot failing FAILURES times
  local dir=$work/$1
  mkdir -p "$dir/build"
  echo "$2" >"$dir/failures"
  : >"$dir/calls"
  STUB_FAILURES=$dir/failures STUB_CALLS=$dir/calls PATH="$work/bin:$PATH" WINEPREFIX=$dir/build/wineprefix \
    WINEDEBUG=-all DISPLAY=:0 "$script" start "$work/bin/wineserver" >"$dir/out" 2>&1
}

# Fails twice: gives up, with wineboot's own message, each attempt's state and the log's place.
dir=$work/twice
run_fixture twice 2
status=$?
((status == 1)) || fail "twice: status $status, not 1"
expect_in twice "failed to map the shared user data" "$dir/out"
expect_in twice "wine_prefix: wineboot failed (status 1); once more with a fresh wine server" "$dir/out"
expect_in twice "--- wine servers running:" "$dir/out"
expect_in twice "wine_prefix: wineboot could not make the prefix (status 1, twice); log kept in $dir/build/wineboot.log" \
  "$dir/out"
expect_in twice "--- attempt 2:" "$dir/build/wineboot.log"
expect_in twice "wineboot -i WINEDEBUG=-all,err+all" "$dir/calls"
[ "$(grep -c '^wineboot' "$dir/calls")" = 2 ] || fail "twice: wineboot ran $(grep -c '^wineboot' "$dir/calls") times, not 2"
# The second attempt stops the first one's server and starts a new one.
[ "$(sed -n '/^wineboot/,$p' "$dir/calls" | grep -c '^wineserver -k')" -ge 1 ] ||
  fail "twice: the first attempt's wine server was not stopped before the second"
[ "$(grep -c '^wineserver -p' "$dir/calls")" = 2 ] || fail "twice: not a fresh wine server for each attempt"
echo "--- what the fixture says when wineboot fails twice:"
sed 's/^/    /' "$dir/out"

# Fails once: the second attempt makes the prefix, and the message says where the first's went.
dir=$work/once
run_fixture once 1
status=$?
((status == 0)) || fail "once: status $status, not 0"
expect_in once "prefix made in $dir/build/wineprefix on the second attempt (the first one's messages are in" "$dir/out"
expect_in once "failed to map the shared user data" "$dir/build/wineboot.log"
[ -d "$dir/build/wineprefix/drive_c" ] || fail "once: no prefix after the second attempt"

# Succeeds at once: one attempt, one line.
dir=$work/first
run_fixture first 0
status=$?
((status == 0)) || fail "first: status $status, not 0"
[ "$(cat "$dir/out")" = "wine_prefix: wine-8.0-stub prefix made in $dir/build/wineprefix" ] ||
  fail "first: said \"$(cat "$dir/out")\""

exit $((failures > 0))
