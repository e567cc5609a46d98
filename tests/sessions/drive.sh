# Drives the real game with real keys, for the recordings of this folder. A session's own
# script (NAME.sh beside its NAME.txt) sources this and plays; run it under an X server of
# its own, from anywhere:
#
#   scripts/with-xvfb bash tests/sessions/NAME.sh [GAME]
#
# GAME defaults to build/ostrevanne. The recording goes to NAME.txt, replacing it; the
# live trace, which the script reads to time its keys, is left in a temporary folder.
# A session is played by the clock and the trace, so a new one is never byte for byte the
# old; its checks say what it did.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
name="$(basename "$0" .sh)"
game="${1:-$root/build/ostrevanne}"
work="$(mktemp -d)"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
export ALSOFT_DRIVERS=null OSTREVANNE_DATA="$root"
game_pid=""
trap '[ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
live="$work/live.trace"

fail() {
  echo "$name: $*" >&2
  exit 1
}

# start [OPTION...]: the game, recording into NAME.txt; waits for its window (sets win).
start() {
  # A bare Xvfb has no layout of its own until one is set.
  setxkbmap us
  "$game" --record "$root/tests/sessions/$name.txt" --trace "$live" "$@" 2>"$work/game.err" &
  game_pid=$!
  local deadline=$((SECONDS + 30))
  win=""
  while [ -z "$win" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no window"
    win="$(xdotool search --name '^Ostrevanne$' 2>/dev/null | head -n 1 || true)"
    sleep 0.05
  done
}

# wait_size WxH: until the game's window (a new one after F11) is that size; sets win.
wait_size() {
  local deadline=$((SECONDS + 10)) id
  while :; do
    for id in $(xdotool search --name '^Ostrevanne$' 2>/dev/null || true); do
      if [ "$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -nE 's/^ *Geometry: *//p')" = "$1" ]; then
        win="$id"
        return 0
      fi
    done
    [ "$SECONDS" -lt "$deadline" ] || fail "no window of $1"
    sleep 0.05
  done
}

# now: the last pass the live trace holds (it is flushed twice a second).
now() {
  local t
  t="$(tail -n 1 "$live" 2>/dev/null | jq -R 'fromjson? | .tick' 2>/dev/null || true)"
  echo "${t:-0}"
}

# until SECONDS FILTER: waits for a record after the current pass that meets the jq
# FILTER; sets seen to its pass.
seen=0
until_seen() {
  local deadline=$((SECONDS + $1)) since
  since="$(now)"
  while :; do
    seen="$(tail -n 300 "$live" | jq -R "fromjson? | select(.tick > $since and ($2)) | .tick" 2>/dev/null |
      head -n 1 || true)"
    [ -z "$seen" ] || return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended waiting for $2"
    [ "$SECONDS" -lt "$deadline" ] || fail "not seen in $1 s: $2"
    sleep 0.05
  done
}

# hold SECONDS KEY...: the keys down together for SECONDS.
hold() {
  local seconds="$1" key
  shift
  for key in "$@"; do xdotool keydown "$key"; done
  sleep "$seconds"
  for key in "$@"; do xdotool keyup "$key"; done
}

rest() { sleep "$1"; }

# finish: Escape, then the recording's length.
finish() {
  hold 0.2 Escape
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" = 0 ] || fail "the game ended with status $status: $(tail -n 3 "$work/game.err")"
  local passes
  passes="$(grep -c '' "$live")"
  [ "$passes" -gt 3600 ] || fail "only $passes passes, a minute is 3600"
  echo "$name: $passes passes"
}
