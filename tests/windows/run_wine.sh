#!/usr/bin/env bash
# run_wine.sh PROGRAM.exe ARGS...: runs a Windows program under wine and passes on its output and
# status. The output goes through a file: a wine service that the program happens to start lives
# on after it with the program's output inherited, and would keep a pipe (ctest's) open.
set -uo pipefail
output=$(mktemp)
trap 'rm -f "$output"' EXIT
wine "$@" </dev/null >"$output" 2>&1
status=$?
cat "$output"
exit "$status"
