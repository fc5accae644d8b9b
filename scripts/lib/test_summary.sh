# One line that sums up every ctest run of scripts/test (the sanitizer build's, then the Windows
# build's under wine), so that a failure far above does not scroll away unseen. Source it, hand
# summary_note each line of ctest's output, then print summary_line. A failed test that keeps a log
# says so in a line ending "log kept in PATH"; the summary names those logs.

summary_runs=0 summary_total=0 summary_failed=0 summary_names=() summary_logs=()

summary_note() {
  local line=$1
  if [[ $line =~ ^[0-9]+%\ tests\ passed,\ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    summary_runs=$((summary_runs + 1))
    summary_failed=$((summary_failed + BASH_REMATCH[1]))
    summary_total=$((summary_total + BASH_REMATCH[2]))
  elif [[ $line =~ ^[[:space:]]*[0-9]+\ -\ ([^ ]+)\ \( ]]; then
    # The list ctest prints after "The following tests FAILED:".
    summary_names+=("${BASH_REMATCH[1]}")
  elif [[ $line =~ log\ kept\ in\ ([^ ]+)$ ]]; then
    summary_logs+=("${BASH_REMATCH[1]}")
  fi
}

# `status` is what the runs returned: a run that ended before its summary (a build or set-up
# failure) fails the whole even when every test it counted passed.
summary_line() {
  local status=$1 runs="in $summary_runs run"
  ((summary_runs == 1)) || runs+="s"
  if ((summary_runs == 0)); then
    echo "test: SUMMARY: no test ran (status $status)"
  elif ((summary_failed > 0)); then
    local names="${summary_names[*]}" logs="${summary_logs[*]}"
    echo "test: SUMMARY: $summary_failed of $summary_total tests FAILED $runs: ${names// /, }${logs:+ (logs: ${logs// /, })}"
  elif ((status != 0)); then
    echo "test: SUMMARY: all $summary_total tests that ran passed $runs, but a run failed (status $status)"
  else
    echo "test: SUMMARY: all $summary_total tests passed $runs"
  fi
}
