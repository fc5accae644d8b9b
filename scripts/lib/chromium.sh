# Starts Chromium on the practice page for the scripts that show it: a fresh profile, one device
# pixel per page pixel, none of Chromium's first-run questions. Source it, then:
#   chromium_start PROFILE_DIR ARGUMENTS...   # starts it in the background, its pid in
#                                             # $chromium_pid; $chromium_binary names the program
#                                             # (default: chromium)
chromium_pid=""

chromium_start() {
  local profile=$1
  shift
  local args=(--test-type --force-device-scale-factor=1 --user-data-dir="$profile" --no-first-run
              --no-default-browser-check --disable-gpu --hide-scrollbars "$@")
  # Chromium refuses to run as root with its sandbox on.
  [ "$(id -u)" -ne 0 ] || args+=(--no-sandbox)
  "${chromium_binary:-chromium}" "${args[@]}" >/dev/null 2>&1 &
  chromium_pid=$!
}
