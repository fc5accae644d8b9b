#!/usr/bin/env bash
# scripts/test ends on one line that sums up all its ctest runs: a failure in the first run must
# not scroll away behind the second's result.
set -uo pipefail
source "$(dirname "$0")/../../scripts/lib/test_summary.sh"

failures=0
expect() {  # NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL $1:"$'\n'"  expected: $2"$'\n'"  actual:   $3"
    failures=$((failures + 1))
  fi
}

run() {  # STATUS, then ctest's output on standard input
  summary_runs=0 summary_total=0 summary_failed=0 summary_names=() summary_logs=()
  while IFS= read -r line; do summary_note "$line"; done
  summary_line "$1"
}

expect "a failure above the second run's pass" \
  "test: SUMMARY: 2 of 73 tests FAILED in 2 runs: tw_main_window_tests, tw_e2e_tests" \
  "$(run 8 <<'OUT'
 1/70 Test  #1: tw_main_window_tests ......***Failed    3.10 sec
97% tests passed, 2 tests failed out of 70

The following tests FAILED:
	  1 - tw_main_window_tests (Failed)      shell
	 40 - tw_e2e_tests (Timeout)             e2e
test: the Windows programs' tests under wine, in build/windows
100% tests passed, 0 tests failed out of 3
OUT
)"

expect "a failed fixture's log" \
  "test: SUMMARY: 7 of 78 tests FAILED in 2 runs: windows_prefix, tw_windows_tests (logs: /b/windows/wineboot.log)" \
  "$(run 8 <<'OUT'
100% tests passed, 0 tests failed out of 70
1/8 Test #1: windows_prefix ...................***Failed    0.11 sec
wine_prefix: wineboot could not make the prefix (status 1, twice); log kept in /b/windows/wineboot.log
13% tests passed, 7 tests failed out of 8
	  1 - windows_prefix (Failed)      windows
	  2 - tw_windows_tests (Not Run)      windows
OUT
)"

expect "all passed" "test: SUMMARY: all 73 tests passed in 2 runs" "$(run 0 <<'OUT'
100% tests passed, 0 tests failed out of 70
100% tests passed, 0 tests failed out of 3
OUT
)"

expect "one test" "test: SUMMARY: 1 of 1 tests FAILED in 1 run: tw_base_tests" "$(run 8 <<'OUT'
0% tests passed, 1 test failed out of 1
	  1 - tw_base_tests (SEGFAULT)
OUT
)"

expect "a run that stopped before its summary" \
  "test: SUMMARY: all 70 tests that ran passed in 1 run, but a run failed (status 2)" "$(run 2 <<'OUT'
100% tests passed, 0 tests failed out of 70
CMake Error: the Windows build directory is missing
OUT
)"

expect "nothing ran" "test: SUMMARY: no test ran (status 1)" "$(run 1 </dev/null)"

exit $((failures > 0))
