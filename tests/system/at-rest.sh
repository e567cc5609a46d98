#!/usr/bin/env bash
# A game at rest draws nothing, counted by a preloaded library that sees every present
# (PRESENT_COUNT):
#   - paused: the sign once, then no present at all; again when the window comes back
#     after it was unmapped or covered; the passes go on after P
#   - hidden but not paused (pause_on_focus_loss = false), unmapped or wholly covered: the
#     passes run on, and nothing is presented until the window is in view again
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${PRESENT_COUNT:?}" "${COVER:?}"

export ALSOFT_DRIVERS=null
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
live="$work/live.trace"

presents() {
  if [ -e "$work/presents" ]; then
    wc -l <"$work/presents"
  else
    echo 0
  fi
}
# more_presents SINCE WHAT: waits for a present after the count SINCE.
more_presents() {
  local deadline=$((SECONDS + 10))
  until [ "$(presents)" -gt "$1" ]; do
    game_alive || fail "the game ended while waiting for a present: $2"
    [ "$SECONDS" -lt "$deadline" ] || fail "no present within 10 s: $2"
    sleep 0.05
  done
}
# no_presents_for SECONDS WHAT: once the presents stop (within 10 s), none comes for
# SECONDS.
no_presents_for() {
  local before after deadline=$((SECONDS + 10))
  before="$(presents)"
  while sleep 0.5 && [ "$(presents)" != "$before" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$2: the presents did not stop"
    before="$(presents)"
  done
  sleep "$1"
  after="$(presents)"
  game_alive || fail "$2: the game ended"
  [ "$after" = "$before" ] || fail "$2: $((after - before)) presents in $1 s"
}
start_counted() {
  rm -f "$work/presents"
  start_game "$OSTREVANNE_ROOT" env "LD_PRELOAD=${GAME_PRELOAD:+$GAME_PRELOAD:}$PRESENT_COUNT" \
    "PRESENT_COUNT_FILE=$work/presents" "$GAME" --trace "$live"
  wait_window 60
  wait_for 30 0 true
  xdotool windowfocus --sync "$win"
  more_presents 0 "the game in view"
}

note "paused: the sign once, then no present"
start_counted
press p
no_presents_for 2 "paused"
paused_at="$(now_tick)"
for how in unmapped covered; do
  note "paused, $how and back in view: the picture again, then no present"
  n="$(presents)"
  case "$how" in
    unmapped)
      xdotool windowunmap --sync "$win"
      xdotool windowmap --sync "$win"
      ;;
    covered)
      cover
      uncover
      ;;
  esac
  more_presents "$n" "paused, back in view after $how"
  no_presents_for 2 "paused, after $how"
done
[ "$(now_tick)" = "$paused_at" ] || fail "passes ran while paused"
note "P again: the passes go on, and are presented"
xdotool windowfocus --sync "$win"
n="$(presents)"
press p
wait_for 10 "$paused_at" true
more_presents "$n" "after the resume"
quit_with_escape "after the pauses"
no_reports "$work/game.err"

note "hidden but not paused (pause_on_focus_loss = false): the passes go on, unpresented"
mkdir -p "$XDG_CONFIG_HOME/ostrevanne"
printf '[general]\npause_on_focus_loss = false\n' >"$XDG_CONFIG_HOME/ostrevanne/settings.ini"
start_counted
for how in unmapped covered; do
  note "$how"
  case "$how" in
    unmapped) xdotool windowunmap --sync "$win" ;;
    covered) cover ;;
  esac
  # A second of passes, a few more than no_presents_for waits at the least.
  from="$(now_tick)"
  no_presents_for 1 "$how"
  wait_for 10 "$from" ".tick > $from + 60"
  n="$(presents)"
  case "$how" in
    unmapped) xdotool windowmap --sync "$win" ;;
    covered) uncover ;;
  esac
  more_presents "$n" "back in view after $how"
done
# Unmapped, the window lost the focus.
xdotool windowfocus --sync "$win"
quit_with_escape "after hiding"
no_reports "$work/game.err"
note "ok"
