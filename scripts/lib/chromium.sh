# Starts Chromium on the practice page for the scripts that show it: a fresh profile, one device
# pixel per page pixel unless told otherwise, none of Chromium's first-run questions. Source it, then:
#   chromium_start PROFILE_DIR ARGUMENTS...   # starts it in the background, its pid in
#                                             # $chromium_pid; $chromium_binary names the program
#                                             # (default: chromium)
#   chromium_scale=1.5 chromium_start ...     # draws the page at that display scale (default 1)
#   chromium_infobar=1 chromium_start ...     # with a warning bar over the page, which pushes
#                                             # the page down inside the window
chromium_pid=""

chromium_start() {
  local profile=$1
  shift
  local args=(--force-device-scale-factor="${chromium_scale:-1}" --user-data-dir="$profile" --no-first-run
              --no-default-browser-check --disable-gpu --hide-scrollbars "$@")
  # --test-type keeps Chromium's warning about unsupported flags away; without it that flag
  # brings the warning up.
  if [ -n "${chromium_infobar:-}" ]; then args+=(--ignore-certificate-errors); else args+=(--test-type); fi
  # Chromium refuses to run as root with its sandbox on.
  [ "$(id -u)" -ne 0 ] || args+=(--no-sandbox)
  "${chromium_binary:-chromium}" "${args[@]}" >/dev/null 2>&1 &
  chromium_pid=$!
}
