#!/usr/bin/env bash
# installer.sh install|scan|uninstall DIST LINUX_BIN DATA: the Windows installer and
# the program it installs, under wine, in the prefix of $WINEPREFIX.
#   install    setup.exe /S installs every file for the current user, with a Start-menu entry and
#              an entry in the list of installed programs; the installed solver finds its word list.
#   scan       the installed tilewright.exe on a recording of the practice game (--desktop
#              recorded:FILE) writes the same report of its window, plays included, as the Linux
#              build (tw_windows_program_tests then shows that screen on wine's desktop).
#   uninstall  the uninstaller removes what was installed and keeps the user's settings, a file
#              the user saved in the folder, the learned look, and the default word list once the
#              user has edited it.
set -uo pipefail
action=$1 dist=$2 linux=$3 data=$4
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tilewright'
settings_key='HKCU\Software\Tessarix Scanner'

fail() {
  echo "installer: $*"
  exit 1
}

# A Windows environment variable, as a path of this machine.
windows_folder() {
  winepath -u "$(wine cmd /c "echo %$1%" </dev/null 2>/dev/null | tr -d '\r')" 2>/dev/null
}

# Where the installer put the program, as the list of installed programs says.
install_dir() {
  local location
  location=$(wine reg query "$uninstall_key" /v InstallLocation </dev/null 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *InstallLocation *REG_SZ *//p')
  [ -n "$location" ] && winepath -u "$location" 2>/dev/null
}

installed_files=(tilewright.exe tilewright-solve.exe tilewright-scan.exe tilewright-record.exe tilewright-learn.exe
  dictionary.dat leave-values.txt Quorvane.wav tilewright.ico help/instructions.html templates/157.png uninstall.exe)

install() {
  local setups=("$dist"/tilewright-*-setup.exe)
  [ -f "${setups[0]}" ] || fail "no installer in $dist (scripts/build-windows makes it)"
  wine "${setups[0]}" /S </dev/null >/dev/null 2>&1 || fail "setup.exe /S ended with status $?"
  local dir
  dir=$(install_dir) || fail "the installer left no InstallLocation in $uninstall_key"
  for file in "${installed_files[@]}"; do
    [ -f "$dir/$file" ] || fail "$file is missing from $dir"
  done
  local shortcut
  shortcut="$(windows_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/Tilewright.lnk"
  [ -f "$shortcut" ] || fail "no Start-menu entry at $shortcut"
  # The installed solver finds the word list beside it and solves as the Linux build does.
  local args=(--board "$data/midgame.tsb" --rack retains --limit 5)
  "$linux/tilewright-solve" "${args[@]}" >linux-solve.txt 2>/dev/null
  wine "$dir/tilewright-solve.exe" --board "Z:$data/midgame.tsb" --rack retains --limit 5 </dev/null \
    >windows-solve.txt 2>/dev/null
  cmp -s linux-solve.txt windows-solve.txt || {
    diff linux-solve.txt windows-solve.txt | head
    fail "the installed tilewright-solve.exe answers otherwise than the Linux build"
  }
  echo "installer: installed into $dir: ${#installed_files[@]} files checked, the Start-menu entry, the solver"
}

# The window's report without what belongs to this machine and run: the settings in force, the
# game list's entry (which names the window handle of the desktop it was found on) and the time
# the solve took.
report_of() {
  grep -v -e '^settings:' -e '^game:' "$1" | sed 's/ in [0-9.]* seconds$/ in - seconds/'
}

scan() {
  local dir recording=$data/screens/board-player.json
  dir=$(install_dir) || fail "not installed"
  [ -x "$linux/tilewright" ] || { echo "installer: no Linux build of tilewright in $linux"; exit 77; }
  # The Linux program's report, with settings of its own, and no leak check: this compares output.
  XDG_CONFIG_HOME=$PWD/linux-config QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    "$linux/tilewright" --desktop "recorded:$recording" --report linux-report.txt >/dev/null 2>&1 ||
    fail "the Linux build wrote no report of the recording"
  grep -q '^status:  Found [0-9]* plays' linux-report.txt || fail "the Linux build did not solve: $(cat linux-report.txt)"

  rm -f windows-report.txt
  wine "$dir/tilewright.exe" --desktop "recorded:Z:$recording" --report "Z:$PWD/windows-report.txt" </dev/null \
    >/dev/null 2>&1 || fail "tilewright.exe wrote no report of the recording (status $?)"
  if ! cmp -s <(report_of linux-report.txt) <(report_of windows-report.txt); then
    diff <(report_of linux-report.txt) <(report_of windows-report.txt) | head -n 20
    fail "tilewright.exe reads or solves the recording otherwise than the Linux build"
  fi
  echo "installer: the recording scanned and solved as on Linux: $(sed -n 's/^status: *//p' windows-report.txt)," \
    "top play $(sed -n '/^plays:/{n;p;}' windows-report.txt | tr '\t' ' ')"
}

uninstall() {
  local dir
  dir=$(install_dir) || fail "not installed"
  local look
  look="$(windows_folder LOCALAPPDATA)/Tessarix Scanner/Tilewright/look"
  # What the user made: a setting, a saved position in the program's folder, a learned look.
  wine reg add "$settings_key" /v ClickDelay /t REG_SZ /d 1234 /f </dev/null >/dev/null 2>&1
  echo "008,008,c" >"$dir/my-game.tsb"
  mkdir -p "$look" && echo "look" >"$look/sample.txt"

  run_uninstaller "$dir"
  for file in "${installed_files[@]}"; do
    [ ! -e "$dir/$file" ] || fail "the uninstaller left $file"
  done
  [ ! -e "$dir/templates" ] && [ ! -e "$dir/help" ] || fail "the uninstaller left the templates or help folder"
  [ ! -e "$(windows_folder APPDATA)/Microsoft/Windows/Start Menu/Programs/Tilewright.lnk" ] ||
    fail "the uninstaller left the Start-menu entry"
  ! wine reg query "$uninstall_key" </dev/null >/dev/null 2>&1 || fail "the uninstaller left $uninstall_key"
  [ -f "$dir/my-game.tsb" ] || fail "the uninstaller removed the user's own file"
  [ -f "$look/sample.txt" ] || fail "the uninstaller removed the learned look"
  wine reg query "$settings_key" /v ClickDelay </dev/null 2>/dev/null | grep -q 1234 ||
    fail "the uninstaller removed the user's settings"

  # Installed again, the word list edited: the edited list stays, the rest goes.
  local setups=("$dist"/tilewright-*-setup.exe)
  wine "${setups[0]}" /S </dev/null >/dev/null 2>&1 || fail "setup.exe /S over a used folder ended with status $?"
  echo "zyzzyvas" >>"$dir/dictionary.dat"
  touch -d '+1 minute' "$dir/dictionary.dat"
  run_uninstaller "$dir"
  [ -f "$dir/dictionary.dat" ] && grep -qx zyzzyvas "$dir/dictionary.dat" ||
    fail "the uninstaller removed the word list the user had edited"
  [ ! -e "$dir/tilewright.exe" ] || fail "the second uninstall left tilewright.exe"
  wine reg delete "$settings_key" /f </dev/null >/dev/null 2>&1
  echo "installer: uninstalled: ${#installed_files[@]} files, the folders, the Start-menu entry and the" \
    "registration gone; the settings, the user's file, the learned look and an edited word list kept"
}

# The uninstaller copies itself away and starts the copy, which does the work: wait for it.
run_uninstaller() {
  wine "$1/uninstall.exe" /S </dev/null >/dev/null 2>&1 || fail "uninstall.exe /S ended with status $?"
  for _ in $(seq 60); do
    [ -e "$1/uninstall.exe" ] || return 0
    sleep 0.5
  done
  fail "the uninstaller did not finish in 30 s"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
case $action in
  install | scan | uninstall) "$action" ;;
  *) fail "install, scan or uninstall" ;;
esac
