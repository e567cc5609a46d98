#!/usr/bin/env bash
# A session bus gone wrong never holds the game up: with a socket that listens and never
# answers (named by DBUS_SESSION_BUS_ADDRESS, or found at $XDG_RUNTIME_DIR/bus), or one
# that hangs up on every connection, a short --replay plays in the window and ends by
# itself, and in live play Escape quits. A screensaver service that takes the hold and
# never answers its release does not hold up the game's end.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${STAND_IN:?}"

export ALSOFT_DRIVERS=null
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
printf '30\n' >"$work/short.script"
# start_bus HOW PATH: the stand-in's broken bus at PATH, once it listens.
start_bus() {
  rm -f "$2"
  "$STAND_IN" "$1" "$2" >"$work/bus.out" 2>"$work/bus.err" &
  beside_pids+=($!)
  within 10 "the $1 bus did not start" grep -q '^ready$' "$work/bus.out"
}

mkdir -m 700 "$work/runtime"
# name | how the bus fails | where the game finds it
cases=(
  "a silent bus named by DBUS_SESSION_BUS_ADDRESS|silent|address"
  "a silent bus at XDG_RUNTIME_DIR/bus|silent|runtime"
  "a bus that hangs up|hangs-up|address"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name how where <<<"$row"
  note "$name"
  socket="$work/runtime/bus"
  start_bus "$how" "$socket"
  case "$where" in
    address) export DBUS_SESSION_BUS_ADDRESS="unix:path=$socket" ;;
    runtime) export XDG_RUNTIME_DIR="$work/runtime" ;;
  esac

  # Half a second of passes: a game held by the bus never ends, so the deadline is only
  # a guard and far from the run's own length.
  status=0
  run_game_for 60 "$GAME" --replay "$work/short.script" >/dev/null 2>"$work/game.err" || status=$?
  [ "$status" != 124 ] || fail "$name: --replay of 30 passes did not end"
  [ "$status" = 0 ] || fail "$name: --replay ended with status $status"
  no_reports "$work/game.err"

  live="$work/live.trace"
  start_game "$OSTREVANNE_ROOT" "$GAME" --trace "$live"
  wait_window 60
  wait_for 30 0 true
  xdotool windowfocus --sync "$win"
  wait_for 10 "$seen" true
  quit_with_escape "$name"
  no_reports "$work/game.err"

  stop_beside
  unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
done

note "a service that never answers the release: Escape still ends the game at once"
session_bus no-release
# call_seen LINE WHAT: waits 10 s for the stand-in to print LINE.
call_seen() {
  within 10 "$2" grep -qx "$1" "$work/calls"
}
start_game "$OSTREVANNE_ROOT" "$GAME"
wait_window 60
call_seen "Inhibit Ostrevanne playing" "the game asked for no hold"
xdotool windowfocus --sync "$win"
quit_with_escape "the release unanswered"
no_reports "$work/game.err"
call_seen "UnInhibit 1" "the game did not ask for the release at its end"
note "ok"
