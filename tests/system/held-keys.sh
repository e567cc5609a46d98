#!/usr/bin/env bash
# The keys the game acts on between passes, held as a player holds them (the X server's
# auto-repeat on, as on a desktop), and game keys tapped quicker than a pass:
#   - F12 held 2 s saves one screenshot; P held 2 s pauses once; F11 held 2 s makes one new
#     window; minus and equals held 2 s step the volume once, M held mutes once
#   - the watcher's Space held 2 s pauses once, Right held 2 s steps one pass
#   - a tap of Return (xdotool key) starts the game, a tap of Escape quits, and the
#     recording of that session replays to its live trace
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}"
unset DBUS_SESSION_BUS_ADDRESS XDG_PICTURES_DIR
export ALSOFT_DRIVERS=null
cd "$OSTREVANNE_ROOT"
setxkbmap us
state="$XDG_STATE_HOME/ostrevanne/state.ini"
pictures="$HOME/Pictures/Ostrevanne"
live="$work/live.trace"

# hold KEY: KEY down for 2 s, long past the desktop's repeat delay.
hold() {
  xdotool keydown "$1"
  sleep 2
  xdotool keyup "$1"
}

# passes_on N: N more passes are written to the live trace, so that every event before
# now has been read.
passes_on() { wait_for 10 "$(($(now_tick) + $1))" true; }

passes() { wc -l <"$live"; }

# stopped: waits for the passes to stop (within 30 s: no new pass for 2 s, longer than a
# loaded machine stalls a running game) and stay stopped for a second more; sets seen to
# the passes run. A pause writes out the passes before it.
stopped() {
  local before still=0 deadline=$((SECONDS + 30))
  before="$(passes)"
  while [ "$still" -lt 4 ]; do
    sleep 0.5
    if [ "$(passes)" = "$before" ]; then
      still=$((still + 1))
    else
      still=0
      before="$(passes)"
    fi
    [ "$SECONDS" -lt "$deadline" ] || fail "the passes did not stop"
  done
  sleep 1
  [ "$(passes)" = "$before" ] || fail "passes $before to $(passes) ran while paused"
  game_alive || fail "the game ended while paused"
  seen="$before"
}

# held_on KEY: KEY held 2 s, then 30 passes more.
held_on() {
  hold "$1"
  passes_on 30
}

# remembers LINE: the state the game left has LINE.
remembers() {
  grep -qxF "$1" "$state" || fail "state.ini has no '$1': $(tr '\n' '|' <"$state")"
}

opens() {
  start_game "$OSTREVANNE_ROOT" "$GAME" --trace "$live" "$@"
  wait_window 60
  xdotool windowfocus --sync "$win"
  wait_for 30 0 true
}

note "F12 held 2 s: one screenshot"
opens
hold F12
passes_on 30
saved="$(grep -c '^ostrevanne: screenshot saved to ' "$work/game.err" || true)"
[ "$saved" = 1 ] || fail "F12 held 2 s saved $saved screenshots"
[ "$(find "$pictures" -name '*.png' | wc -l)" = 1 ] || fail "F12 held: $(ls "$pictures")"

note "P held 2 s: paused once, and P again plays on"
key_down p
stopped
paused_at="$seen"
sleep 2
key_up p
stopped
[ "$seen" = "$paused_at" ] || fail "P held: paused at pass $paused_at, then ran to $seen"
press p
passes_on 30

note "F11 held 2 s: one new window, full screen"
windows_made held_on F11
[ "$made" = 1 ] || fail "F11 held 2 s made $made windows"
wait_geometry 10 1024 768
xdotool windowfocus --sync "$win"
press F11
wait_geometry 10 512 480
xdotool windowfocus --sync "$win"

note "minus and M held 2 s: 90 and muted; minus three times, then equals held 2 s: 70"
hold minus
hold m
quit_with_escape "after minus and M"
remembers "volume = 90"
remembers "muted = true"
KEEP_STATE=1 opens
for _ in 1 2 3; do press minus; done
hold equal
quit_with_escape "after equals"
remembers "volume = 70"

note "taps quicker than a pass: Return starts, Escape quits, and the recording replays"
opens --record "$work/tapped.txt"
wait_for 10 0 '.level == 0'
xdotool key Return
wait_for 10 0 '.level == 1'
sleep 0.5
xdotool key Escape
wait_exit 10
[ "$status" = 0 ] || fail "a tap of Escape: status $status"
run_game "$REPLAY" "$work/tapped.txt" >"$work/tapped.trace" || fail "the tapped recording does not replay"
cmp -s "$work/tapped.trace" "$live" || fail "the tapped session's recording replays to another trace"
no_reports "$work/game.err"

note "watching: Space held 2 s pauses once, Right held 2 s steps one pass"
printf '100 \n1 Return\n100000 Right\n' >"$work/long.txt"
start_game "$OSTREVANNE_ROOT" "$GAME" --replay "$work/long.txt"
wait_window 60
xdotool windowfocus --sync "$win"
title() { xdotool getwindowname "$win" 2>/dev/null || true; }
pass_now() { title | sed -nE 's/.*replay: pass ([0-9]+) of.*/\1/p'; }
deadline=$((SECONDS + 10))
until [ "$(pass_now)" -gt 0 ] 2>/dev/null; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the watcher's title: $(title)"
  sleep 0.1
done
# paused_title SECONDS WHAT: until the title says paused.
paused_title() {
  local deadline=$((SECONDS + $1))
  until [[ "$(title)" == *", paused)" ]]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$2: '$(title)', not paused"
    sleep 0.1
  done
}
key_down space
paused_title 5 "Space held"
held_at="$(pass_now)"
sleep 2
key_up space
# The window's last events read, the watching stays where the first press paused it.
sleep 0.5
paused_title 0 "Space held 2 s"
[ "$(pass_now)" = "$held_at" ] || fail "Space held 2 s: paused at pass $held_at, then went to $(pass_now)"
hold Right
deadline=$((SECONDS + 5))
until [ "$(pass_now)" = $((held_at + 1)) ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "Right held 2 s from pass $held_at: pass $(pass_now)"
  sleep 0.1
done
sleep 1
[ "$(pass_now)" = $((held_at + 1)) ] || fail "Right held 2 s from pass $held_at went on to $(pass_now)"
[[ "$(title)" == *", paused)" ]] || fail "after Right held: '$(title)'"
press Escape
wait_exit 10
[ "$status" = 0 ] || fail "the watcher ended with status $status"
no_reports "$work/game.err"
note "ok"
