# Builds with CMake for the scripts and shows how far the build has got. Source it, then:
#   build_targets DIR TARGET...   # builds the targets in the configured build tree DIR
# On a terminal one status line moves with the build ("build: [ 42%] Building CXX object ..."),
# and warnings and errors are printed above it as they come; elsewhere (a log, CI) the build's
# own lines are printed as they are. Returns the build's exit status.

build_targets() {
  local dir=$1
  shift
  local targets=() target
  for target in "$@"; do targets+=(--target "$target"); done
  # Make does not regenerate its files for a target it has never heard of, so a tree configured
  # before that target was added would fail with "No rule to make target": configure it again
  # first (seconds on a configured tree).
  cmake -S . -B "$dir" >/dev/null || return
  if [ ! -t 1 ]; then
    cmake --build "$dir" -j"$(nproc)" "${targets[@]}"
    return
  fi

  local width line shown="" status=1 done_mark="build_targets-exit-status:"
  width=$(tput cols 2>/dev/null || echo 0)
  # A terminal that gives no width (or a silly one) gets the usual 80 columns.
  ((width >= 40)) || width=80
  # Progress lines share the status line; anything else (a warning, an error, a tool's message)
  # gets a line of its own above it.
  while IFS= read -r line; do
    if [[ $line == "$done_mark"* ]]; then
      status=${line#"$done_mark"}
    elif [[ $line =~ ^\[\ *[0-9]+%\] || $line == "Consolidate compiler generated dependencies"* ]]; then
      shown="build: $line"
      printf '\r\033[K%s' "${shown:0:width-1}"
    else
      printf '\r\033[K%s\n' "$line"
      [ -z "$shown" ] || printf '%s' "${shown:0:width-1}"
    fi
  done < <(cmake --build "$dir" -j"$(nproc)" "${targets[@]}" 2>&1; echo "$done_mark$?")
  printf '\r\033[K'
  return "$status"
}
