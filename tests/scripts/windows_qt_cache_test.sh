#!/usr/bin/env bash
# Qt for Windows is built once per machine into a cache that every checkout shares: a second build
# waits for the first and takes its Qt, and a build killed half-way leaves nothing that the next
# one takes for finished. Stand-ins for cmake, apt and the compiler take the place of a
# half-hour build.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME=$work/cache STUB_LOG=$work/calls

failures=0
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}

# A build-windows that reaches Qt: windows.sh with the outside world stood in for.
cat >"$work/build.sh" <<STUB
source "$top/scripts/lib/windows.sh"
dpkg-query() { echo 6.4.2+dfsg-10; }
x86_64-w64-mingw32-g++-posix() { echo 12-posix; }
debian_source() { mkdir -p "\$3/source/qtbase-6.4.2"; echo "\$3/source/qtbase-6.4.2"; }
cmake() {
  case \$1 in
    -S) mkdir -p "\$4" && printf '%s\n' "\$@" | sed -n 's/^-DCMAKE_INSTALL_PREFIX=//p' >"\$4/prefix" ;;
    --build) echo build >>"\$STUB_LOG"; echo "[1/2] compiling"; sleep "\${STUB_BUILD_SECONDS:-1}"; echo "[2/2] linking" ;;
    --install) mkdir -p "\$(cat "\$2/prefix")/lib" && touch "\$(cat "\$2/prefix")/lib/libQt6Core.a" ;;
  esac
}
windows_qt
STUB

builds() { grep -c '^build$' "$STUB_LOG" 2>/dev/null || echo 0; }
prefix=$XDG_CACHE_HOME/tilewright/qt6-mingw-6.4.2

# Two at once: the second waits, then takes what the first built.
STUB_BUILD_SECONDS=2 bash "$work/build.sh" >"$work/first.out" 2>"$work/first.err" &
first=$!
for _ in $(seq 50); do [ "$(builds)" = 1 ] && break; sleep 0.1; done
bash "$work/build.sh" >"$work/second.out" 2>"$work/second.err"
second_status=$?
wait "$first" || fail "the first build failed: $(cat "$work/first.err")"
((second_status == 0)) || fail "the second build failed: $(cat "$work/second.err")"
[ "$(builds)" = 1 ] || fail "Qt was built $(builds) times by two builds at once, not once"
grep -q "waiting for it to finish" "$work/second.err" || fail "the second build did not say that it waits"
[ "$(cat "$work/first.out")" = "$prefix" ] && [ "$(cat "$work/second.out")" = "$prefix" ] ||
  fail "the builds named $(cat "$work/first.out") and $(cat "$work/second.out"), not $prefix"
[ -f "$prefix/stamp" ] || fail "no stamp after a finished build"

# Killed half-way (in its own session, so that its whole process group goes): no stamp is left,
# and the next build starts again and finishes.
rm -rf "$XDG_CACHE_HOME" "$STUB_LOG"
STUB_BUILD_SECONDS=30 setsid bash "$work/build.sh" >/dev/null 2>&1 &
killed=$!
for _ in $(seq 50); do [ "$(builds)" = 1 ] && break; sleep 0.1; done
kill -- -"$killed" 2>/dev/null || fail "the build to kill was not running"
wait "$killed" 2>/dev/null
[ ! -e "$prefix/stamp" ] || fail "a killed build left a stamp"
bash "$work/build.sh" >"$work/after.out" 2>"$work/after.err" || fail "the build after a killed one failed"
[ "$(builds)" = 2 ] || fail "the build after a killed one did not build Qt again ($(builds) builds)"
grep -q "waiting" "$work/after.err" && fail "the build after a killed one waited for a lock nobody holds"
[ -f "$prefix/stamp" ] && [ -f "$prefix/lib/libQt6Core.a" ] || fail "the build after a killed one left no Qt"

# Finished: the next build takes the cached Qt at once.
bash "$work/build.sh" >/dev/null 2>&1 || fail "the build with a cached Qt failed"
[ "$(builds)" = 2 ] || fail "a finished Qt was built again"

exit $((failures > 0))
