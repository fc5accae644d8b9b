#!/usr/bin/env bash
# same_solve_output.sh WINE SOLVE_EXE LINUX_SOLVE DATA: on the sample positions, each with the
# default word list beside the program, tilewright-solve.exe under wine prints the same bytes as
# the Linux build on standard output, the same messages on standard error (the search time and
# the drive letter of the paths aside) and ends with the same status.
set -uo pipefail
wine=$1 exe=$2 linux=$3 data=$4
if [ ! -x "$linux" ]; then
  echo "same_solve_output: no Linux build at $linux to compare with (scripts/test builds it)"
  exit 77
fi

cases=(
  "--board midgame.tsb --rack retains"
  "--board midgame-blanks.tsb --rack ab?de?s"
  "--board cat-across.tsb --rack quilts? --all"
  "--board midgame.tsb --rack ?? --limit 40"
  "--board cat-across.tsb --rack qqqqqqq"
  "--board no-such-file.tsb --rack abc"
  "--board midgame.tsb"
)
same_errors() {
  sed -e 's/, in [0-9.]* ms$/, in - ms/' -e 's|Z:/|/|g' "$1"
}
failed=0
for case in "${cases[@]}"; do
  read -r -a args <<<"$case"
  linux_args=() windows_args=()
  for arg in "${args[@]}"; do
    if [[ $arg == *.tsb ]]; then
      linux_args+=("$data/$arg")
      windows_args+=("Z:$data/$arg")
    else
      linux_args+=("$arg")
      windows_args+=("$arg")
    fi
  done
  "$linux" "${linux_args[@]}" >linux.out 2>linux.err
  linux_status=$?
  "$wine" "$exe" "${windows_args[@]}" </dev/null >windows.out 2>windows.err
  windows_status=$?
  if ! cmp -s linux.out windows.out || [ "$linux_status" != "$windows_status" ] ||
    ! cmp -s <(same_errors linux.err) <(same_errors windows.err); then
    echo "DIFFERENT: tilewright-solve $case (status $linux_status on Linux, $windows_status on Windows)"
    diff linux.out windows.out | head -n 10
    diff <(same_errors linux.err) <(same_errors windows.err) | head -n 10
    failed=1
  else
    echo "same: tilewright-solve $case ($(wc -l <linux.out) lines, status $linux_status)"
  fi
done
rm -f linux.out windows.out linux.err windows.err
exit "$failed"
