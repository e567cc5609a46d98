#!/usr/bin/env bash
# The game as a player meets it: started from a folder that is not the repository's,
# driven by real key events through the X server, watched through screenshots.
#   play.sh run              starts it the README's way, with scripts/run (which finds the
#                            build in build/ already made and only checks it)
#   play.sh binary PROGRAM   starts PROGRAM in the source tree, as scripts/run does (for the
#                            sanitizer build)
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${SHOT_CHECK:?}" "${CLOSE_WINDOW:?}"

mode="$1"
program="${2:-}"
img="$OSTREVANNE_ROOT/img"
elsewhere="$work/elsewhere"
mkdir -p "$elsewhere"

start() {
  case "$mode" in
    run) start_game "$elsewhere" "$OSTREVANNE_ROOT/scripts/run" ;;
    binary) start_game "$OSTREVANNE_ROOT" "$program" ;;
    *) fail "unknown mode $mode" ;;
  esac
  # scripts/run may still configure and check the build before the window opens.
  wait_window 300
}

# settle: waits until two screenshots in a row show the hero in the same box (he has landed
# and stands); sets left and bottom.
left="" bottom=""
settle() {
  local deadline=$((SECONDS + 10)) last="" now
  while :; do
    now="$(hero_box "$img")"
    if [ -n "$now" ] && [ "$now" = "$last" ]; then
      read -r left _ _ bottom <<<"$now"
      return 0
    fi
    last="$now"
    [ "$SECONDS" -lt "$deadline" ] || fail "the hero did not come to rest; last box '$now'"
    sleep 0.1
  done
}

note "start, window, splash and title"
start
name="$(xdotool getwindowname "$win")"
[ "$name" = Ostrevanne ] || fail "the window is titled '$name'"
shot
[ "$WIDTH" = 512 ] && [ "$HEIGHT" = 480 ] || fail "the window is ${WIDTH}x$HEIGHT"
# The splash lasts 200 passes, over three seconds.
poll_for 10 "$img" logo
poll_for 20 "$img" title

note "Return leads into stage one"
key_down Return
poll_for 10 "$img" stage
key_up Return

note "Right walks the hero right"
settle
start_left="$left"
key_down Right
deadline=$((SECONDS + 10))
while :; do
  box="$(hero_box "$img")"
  read -r l _ <<<"${box:-0 0}"
  [ -n "$box" ] && [ "$l" -ge $((start_left + 16)) ] && break
  [ "$SECONDS" -lt "$deadline" ] || fail "the hero did not walk right: from left $start_left to '$box'"
  sleep 0.05
done
key_up Right
note "walked: left $start_left to $l"
# Walking must not have shifted the room.
poll_for 5 "$img" stage

note "S makes the hero leave the floor"
settle
floor="$bottom"
jumped=""
# A jump is over in well under a second; if the screenshots miss it, jump again.
for attempt in 1 2 3 4 5; do
  key_down s
  deadline=$((SECONDS + 3))
  while [ "$SECONDS" -lt "$deadline" ]; do
    box="$(hero_box "$img")"
    read -r _ _ _ b <<<"${box:-0 0 0 0}"
    if [ -n "$box" ] && [ "$b" -le $((floor - 16)) ]; then
      jumped="attempt $attempt, bottom $b from $floor"
      break
    fi
  done
  key_up s
  [ -n "$jumped" ] && break
  settle
done
[ -n "$jumped" ] || fail "the hero never left the floor (bottom stayed near $floor)"
note "jumped: $jumped"

note "Escape ends the program"
quit_with_escape "the game"
no_reports "$work/game.err"

note "a window manager's close request ends it too"
start
poll_for 10 "$img" logo
"$CLOSE_WINDOW" "$win" || fail "could not send the close request"
wait_exit 10
[ "$status" = 0 ] || fail "the game ended with status $status on a close request"
no_reports "$work/game.err"
note "ok"
