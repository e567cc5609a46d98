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
bus_pid=""
stop_bus() {
  if [ -n "$bus_pid" ]; then
    kill "$bus_pid" 2>/dev/null || true
    wait "$bus_pid" 2>/dev/null || true
  fi
  bus_pid=""
}
trap 'stop_bus; cleanup' EXIT

# start_bus HOW PATH: the stand-in's broken bus at PATH, once it listens.
start_bus() {
  rm -f "$2"
  "$STAND_IN" "$1" "$2" >"$work/bus.out" 2>"$work/bus.err" &
  bus_pid=$!
  local deadline=$((SECONDS + 10))
  until grep -q '^ready$' "$work/bus.out"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the $1 bus did not start: $(cat "$work/bus.err")"
    sleep 0.05
  done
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

  stop_bus
  unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
done

note "a service that never answers the release: Escape still ends the game at once"
dbus-daemon --session --nofork --print-address=3 3>"$work/bus.address" &
bus_pid=$!
deadline=$((SECONDS + 10))
until [ -s "$work/bus.address" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the private session bus did not start"
  sleep 0.05
done
DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$work/bus.address")"
export DBUS_SESSION_BUS_ADDRESS
"$STAND_IN" no-release >"$work/calls" 2>"$work/stand-in.err" &
stand_in=$!
trap 'kill "$stand_in" 2>/dev/null || true; stop_bus; cleanup' EXIT
# call_seen LINE WHAT: waits 10 s for the stand-in to print LINE.
call_seen() {
  local deadline=$((SECONDS + 10))
  until grep -qx "$1" "$work/calls"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$2: $(cat "$work/stand-in.err")"
    sleep 0.05
  done
}
call_seen ready "the stand-in service did not start"
start_game "$OSTREVANNE_ROOT" "$GAME"
wait_window 60
call_seen "Inhibit Ostrevanne playing" "the game asked for no hold"
xdotool windowfocus --sync "$win"
quit_with_escape "the release unanswered"
no_reports "$work/game.err"
call_seen "UnInhibit 1" "the game did not ask for the release at its end"
note "ok"
