#!/usr/bin/env bash
# same_output.sh WINE WINDOWS_BIN LINUX_BIN DATA: the Windows programs under wine, each with the
# word list and templates beside it, against the Linux build's: tilewright-solve.exe on the sample
# positions and tilewright-scan.exe on recordings of the practice game print the same bytes on
# standard output, the same messages on standard error (the search time and the drive letter of
# paths aside) and end with the same status. Then tilewright-record.exe records the desktop into
# files that the Linux build's tilewright-scan reads.
set -uo pipefail
wine=$1 windows=$2 linux=$3 data=$4
for program in tilewright-solve tilewright-scan; do
  if [ ! -x "$linux/$program" ]; then
    echo "same_output: no Linux build of $program in $linux to compare with (scripts/test builds it)"
    exit 77
  fi
done

cases=(
  "tilewright-solve --board midgame.tsb --rack retains"
  "tilewright-solve --board midgame-blanks.tsb --rack ab?de?s"
  "tilewright-solve --board cat-across.tsb --rack quilts? --all"
  "tilewright-solve --board midgame.tsb --rack ?? --limit 40"
  "tilewright-solve --board cat-across.tsb --rack qqqqqqq"
  "tilewright-solve --board no-such-file.tsb --rack abc"
  "tilewright-solve --board midgame.tsb"
  "tilewright-scan --recording screens/board-player.json"
  "tilewright-scan --recording screens/board-browser.json"
  "tilewright-scan --recording screens/screen-3.json"
  "tilewright-scan --recording screens/no-such-recording.json"
)
same_errors() {
  sed -e 's/, in [0-9.]* ms$/, in - ms/' -e 's|Z:/|/|g' "$1"
}
failed=0
for case in "${cases[@]}"; do
  read -r -a args <<<"$case"
  program=${args[0]}
  linux_args=() windows_args=()
  for arg in "${args[@]:1}"; do
    if [[ $arg == *.tsb || $arg == *.json ]]; then
      linux_args+=("$data/$arg")
      windows_args+=("Z:$data/$arg")
    else
      linux_args+=("$arg")
      windows_args+=("$arg")
    fi
  done
  "$linux/$program" "${linux_args[@]}" >linux.out 2>linux.err
  linux_status=$?
  "$wine" "$windows/$program.exe" "${windows_args[@]}" </dev/null >windows.out 2>windows.err
  windows_status=$?
  if ! cmp -s linux.out windows.out || [ "$linux_status" != "$windows_status" ] ||
    ! cmp -s <(same_errors linux.err) <(same_errors windows.err); then
    echo "DIFFERENT: $case (status $linux_status on Linux, $windows_status on Windows)"
    diff linux.out windows.out | head -n 10
    diff <(same_errors linux.err) <(same_errors windows.err) | head -n 10
    failed=1
  else
    echo "same: $case ($(wc -l <linux.out) lines, status $linux_status)"
  fi
done

rm -f recorded.json recorded.png
"$wine" "$windows/tilewright-record.exe" recorded.json </dev/null >windows.out 2>windows.err
record_status=$?
"$linux/tilewright-scan" --recording recorded.json >linux.out 2>linux.err
# Nothing on wine's desktop is a game window: the recording is read, and no game is found in it.
if [ "$record_status" != 0 ] || ! grep -q '^recorded [0-9]* windows into recorded.json$' windows.out ||
  ! grep -q 'no game window' linux.err; then
  echo "DIFFERENT: tilewright-record.exe made no recording that the Linux build reads (status $record_status)"
  cat windows.out windows.err linux.err | head -n 10
  failed=1
else
  echo "read: tilewright-record.exe's recording of the desktop ($(grep -c '"id"' recorded.json) windows)"
fi
rm -f linux.out windows.out linux.err windows.err recorded.json recorded.png
exit "$failed"
