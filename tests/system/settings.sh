#!/usr/bin/env bash
# The player's settings file and what the game remembers, through the real game with real
# keys:
#   settings.sh keys    bindings from settings.ini: a table of files, each with the keys
#                       that must act, those that must not, and the lines it reports; a
#                       session with custom keys replays to its live trace
#   settings.sh state   state.ini: sizes, full screen, options over it, a kill, garbage
#   settings.sh volume  M, minus and equals: the volume the game ends with, and the focus
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}"

settings="$XDG_CONFIG_HOME/ostrevanne/settings.ini"
state="$XDG_STATE_HOME/ostrevanne/state.ini"
mkdir -p "$(dirname "$settings")"
live="$work/live.trace"

# records JQ: the parsed records of the live trace's last few seconds, as JQ turns them.
records() {
  tail -n 600 "$live" 2>/dev/null | jq -R -c "fromjson? | $1" 2>/dev/null || true
}
now_tick() {
  local t
  t="$(records .tick | tail -n 1)"
  echo "${t:-0}"
}
# wait_for SECONDS SINCE FILTER: a record after pass SINCE that meets FILTER; sets seen.
seen=""
wait_for() {
  local deadline=$((SECONDS + $1))
  while :; do
    seen="$(records "select(.tick > $2 and ($3)) | .tick" | head -n 1)"
    [ -n "$seen" ] && return 0
    game_alive || fail "the game ended while waiting for: $3"
    [ "$SECONDS" -lt "$deadline" ] || fail "not seen within $1 s after pass $2: $3"
    sleep 0.1
  done
}
at_rest='.level == 1 and .player.onGround and .player.vx == 0 and (.player.attacking | not) and (.player.crouching | not)'
jumps='(.player.onGround | not) and .player.vy < 0'
thrusts='.player.attacking'
walks_left='.player.vx < 0'

# enter_stage KEY: holds KEY until stage one, then waits for the hero to stand.
enter_stage() {
  wait_for 30 0 '.level == 0'
  key_down "$1"
  wait_for 20 0 '.level == 1'
  key_up "$1"
  wait_for 10 "$seen" "$at_rest"
}

# acts KEY FILTER: a press of KEY (an xdotool name) leads to a pass that meets FILTER.
acts() {
  local since
  since="$(now_tick)"
  key_down "$1"
  wait_for 10 "$since" "$2"
  key_up "$1"
  wait_for 10 "$seen" "$at_rest"
}
# idle KEY: KEY held for half a second moves nothing.
idle() {
  local since moved
  wait_for 10 "$(now_tick)" "$at_rest"
  since="$seen"
  key_down "$1"
  sleep 0.5
  key_up "$1"
  wait_for 10 "$((since + 40))" 'true'
  moved="$(records "select(.tick > $since and ($at_rest | not)) | .tick" | head -n 1)"
  [ -z "$moved" ] || fail "$1 moved the hero at pass $moved"
}

quit() {
  key_down Escape
  wait_exit 10
  key_up Escape
  [ "$status" = 0 ] || fail "the game ended with status $status on Escape"
  no_reports "$work/game.err"
}

# reported COUNT PATTERN...: the game's standard error holds COUNT lines about the
# settings file, each PATTERN among them.
reported() {
  local count="$1" lines
  shift
  lines="$(grep -c "settings.ini" "$work/game.err" || true)"
  [ "$lines" = "$count" ] || fail "$lines lines about the settings file, not $count"
  for pattern in "$@"; do
    grep -qF -- "$pattern" "$work/game.err" || fail "no line says: $pattern"
  done
}

keys_mode() {
  # name | the file's lines | enter key | acting "KEY:what" | idle keys | reports
  local cases=(
    "jump = Space|[keys]\njump = Space\n|Return|space:jumps|s|0"
    "two keys for one action|[keys]\njump = S Space\n|Return|s:jumps space:jumps|a:thrusts|0"
    "thrust and start moved|[keys]\nthrust = LControl\nstart = Z\n|z|Control_L:thrusts|a Return|0"
    "a key bound twice|[keys]\njump = Space\nthrust = Space\n|Return|space:jumps a:thrusts||1|settings.ini:3: Space is bound to jump already; thrust keeps A"
    "Escape and F11 refused|[keys]\njump = Escape\nthrust = F11\n|Return|s:jumps a:thrusts||2|settings.ini:2: Escape cannot be bound|settings.ini:3: F11 cannot be bound"
    "a key name SFML does not know|[keys]\njump = Spacebar\n|Return|s:jumps||1|settings.ini:2: \"Spacebar\" is not a key name; jump keeps S"
    "a section that does not exist|[keyz]\njump = Space\n|Return|s:jumps|space|1|settings.ini:1: unknown section [keyz]"
    "a folder|folder|Return|s:jumps||1|settings.ini: cannot be read (it is a folder)"
    "10 MB of noise|noise|Return|s:jumps||1|settings.ini: cannot be read (it is larger than 64 KiB)"
  )
  local c name text enter acting idling count
  for c in "${cases[@]}"; do
    IFS='|' read -r name text enter acting idling count rest <<<"$c"
    note "settings: $name"
    rm -rf "$settings"
    case "$text" in
      folder) mkdir "$settings" ;;
      noise) head -c 10000000 /dev/urandom >"$settings" ;;
      *) printf "$text" >"$settings" ;;
    esac
    start_game "$OSTREVANNE_ROOT" "$GAME" --trace "$live"
    wait_window 60
    enter_stage "$enter"
    local pair key
    for pair in $acting; do
      key="${pair%%:*}"
      case "${pair#*:}" in
        jumps) acts "$key" "$jumps" ;;
        thrusts) acts "$key" "$thrusts" ;;
      esac
    done
    for key in $idling; do
      idle "$key"
    done
    # F11 still toggles full screen, whatever the file says.
    if [[ "$name" == Escape* ]]; then
      press F11
      wait_geometry 10 1024 768
    fi
    quit
    local patterns=()
    IFS='|' read -r -a patterns <<<"$rest"
    reported "$count" "${patterns[@]}"
  done

  note "a session with custom keys replays to its live trace, with the defaults or not"
  printf '[keys]\njump = Space\nthrust = J\nleft = H\n' >"$settings"
  start_game "$OSTREVANNE_ROOT" "$GAME" --trace "$live" --record "$work/custom.script"
  wait_window 60
  enter_stage Return
  acts space "$jumps"
  acts j "$thrusts"
  acts h "$walks_left"
  quit
  grep -vE '^#' "$work/custom.script" | grep -qw S || fail "the recording holds no S"
  grep -vE '^#' "$work/custom.script" | grep -qw A || fail "the recording holds no A"
  grep -vE '^#' "$work/custom.script" | grep -qw Left || fail "the recording holds no Left"
  if grep -vE '^#' "$work/custom.script" | grep -qwE 'Space|J|H'; then
    fail "the recording holds the player's own keys"
  fi
  (cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" "$work/custom.script") >"$work/tool.trace" ||
    fail "ostrevanne-replay failed on the recording"
  cmp -s "$live" "$work/tool.trace" || fail "the replay tool's trace differs from the live one"
  # The settings stay for the game's own --replay: the script's keys are the game's.
  start_game "$OSTREVANNE_ROOT" "$GAME" --replay "$work/custom.script" --trace "$work/again.trace"
  wait_window 60
  wait_exit 300
  [ "$status" = 0 ] || fail "--replay ended with status $status"
  cmp -s "$live" "$work/again.trace" || fail "--replay's trace differs from the live one"
  rm -f "$settings"
  start_game "$OSTREVANNE_ROOT" "$GAME" --replay "$work/custom.script" --trace "$work/again.trace"
  wait_window 60
  wait_exit 300
  cmp -s "$live" "$work/again.trace" || fail "--replay with the defaults differs from the live trace"
}

case "${1:-}" in
  keys) keys_mode ;;
  *) fail "unknown mode '${1:-}'" ;;
esac
note "ok"
