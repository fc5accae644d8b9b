#!/usr/bin/env bash
# practice_shots.sh CHROMIUM CHECKER SOURCE_ROOT OUT [VARIANTS]
#
# Takes screenshots of the practice page with Chromium, each screen and each look of its
# buttons, and runs tw_check_practice over every one, framed as a bare page and as a page
# inside two kinds of browser window. The seven pictures of the screens go into OUT as
# practice-<kind>.png (plus practice-7-opponent.png and practice-7-move.png); the pictures of
# the other looks go into VARIANTS (default OUT). Fails when any check fails.
#
# One browser takes every screenshot (take_shots.mjs, with node; NODE names another node) and
# one run of the checker checks them all, on as many threads as there are processors, each
# picture as soon as it is written. Pictures taken before are checked again instead when nothing
# that draws them has changed.
set -euo pipefail

chromium=$1 checker=$2 root=$3 out=$4 variants=${5:-$4}
node=${NODE:-node}
mkdir -p "$out" "$variants"
page="file://$root/practice/index.html"
here=$(dirname "$0")

# The demo position (practice/scripts/demo.js) and the move laid on it by demoplay.js.
demo_board="...............
...............
...............
...............
....f..........
....o...a......
....u...b......
....rainbow....
........e......
........yOga...
...........x...
.......quite...
...............
...............
..............."
move_board=$(echo "$demo_board" | awk 'NR>=3 && NR<=8 { $0 = substr($0, 1, 11) substr("quilts", NR-2, 1) substr($0, 13) } { print }')
demo_board=$(echo "$demo_board" | paste -sd/)
move_board=$(echo "$move_board" | paste -sd/)

shots=()   # FILE FRAGMENT, for take_shots.mjs
checks=()  # the checker's options for each picture, then the picture
# The pictures of the seven screens are checked framed three ways; the other looks only bare.
shot() {  # shot FILE FRAGMENT CHECKER-ARGS...
  local file=$1 fragment=$2 frames=(--frame 0,0)
  case "$(basename "$file")" in
    practice-[1-7].png | practice-7-opponent.png | practice-7-move.png) frames+=(--frame 1,37 --frame 2,86) ;;
  esac
  shift 2
  shots+=("$file" "$fragment")
  checks+=("${frames[@]}" "$@" "$file")
}

shot "$out/practice-7.png" "script=demo&screen=7" \
  --kind 7 --board "$demo_board" --rack "quilts?" --turn player --notice 1 --play 0
shot "$out/practice-7-opponent.png" "script=demo&screen=7&turn=opponent" \
  --kind 7 --board "$demo_board" --rack "quilts?" --turn opponent --notice 0 --play 0
shot "$out/practice-7-move.png" "script=demoplay&screen=7&notice=0" \
  --kind 7 --board "$move_board" --rack "......?" --turn player --notice 0 --play 1
shot "$variants/practice-7-move-hover.png" "script=demoplay&screen=7&notice=1&hover=play,recall,list,close" \
  --kind 7 --board "$move_board" --rack "......?" --turn player --notice 1 --play 1
shot "$variants/practice-7-start.png" "screen=7&notice=1" --kind 7 --turn player --notice 1 --play 0

for kind in 1 2 3 4; do
  shot "$out/practice-$kind.png" "screen=$kind" --kind $kind
done
shot "$out/practice-5.png" "script=demo&screen=5" --kind 5
shot "$variants/practice-1-hover.png" "screen=1&hover=classic" --kind 1
shot "$variants/practice-2-hover.png" "screen=2&hover=continue,closead" --kind 2
shot "$variants/practice-3-hover.png" "screen=3&hover=next" --kind 3
shot "$variants/practice-4-hover.png" "screen=4&hover=here" --kind 4
shot "$variants/practice-5-hover.png" "screen=5&hover=rematch" --kind 5

shot "$out/practice-6.png" "screen=6" --kind 6 --gem 989
for gem in 990 982 983; do
  shot "$variants/practice-6-$gem.png" "screen=6&gem=$gem" --kind 6 --gem $gem
done
shot "$variants/practice-6-hover.png" "screen=6&hover=collect" --kind 6 --gem 989
shot "$variants/practice-6-wide.png" "screen=6&wide=1&gem=982" --kind 6 --gem 982 --wide

check() {
  "$checker" --templates "$root/resources/templates" --jobs "$(nproc)" --pictures-on-stdin "${checks[@]}"
}

# The pictures are taken afresh only when what draws them changed since they were taken: the page
# and its pictures, scripts and words, the list of shots above, the shot taker or the browser.
# The checks run every time, on the pictures kept when nothing changed.
stamp_file="$variants/.practice-shots-stamp"
stamp=$({
  (cd "$root" && find practice -type f -print0 | sort -z | xargs -0 sha256sum)
  sha256sum <"$0"
  cat "$here/take_shots.mjs" "$here/devtools.mjs" | sha256sum
  "$chromium" --version
} | sha256sum | cut -d' ' -f1)
pictures=()
for ((i = 0; i < ${#shots[@]}; i += 2)); do pictures+=("${shots[i]}"); done
taken=1
if [ "$(cat "$stamp_file" 2>/dev/null)" = "$stamp" ]; then
  for picture in "${pictures[@]}"; do [ -f "$picture" ] || taken=0; done
else
  taken=0
fi

if ((taken)); then
  echo "practice_shots: the page and its shots are unchanged: checking the pictures taken before"
  printf '%s\n' "${pictures[@]}" | check
else
  rm -f "$stamp_file"
  "$node" "$here/take_shots.mjs" "$chromium" "$page" "${shots[@]}" | check
  echo "$stamp" >"$stamp_file"
fi
