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

# What one run remembers is the next one's start here.
KEEP_STATE=1
settings="$XDG_CONFIG_HOME/ostrevanne/settings.ini"
state="$XDG_STATE_HOME/ostrevanne/state.ini"
mkdir -p "$(dirname "$settings")"
live="$work/live.trace"

at_rest='.level == 1 and .player.onGround and .player.vx == 0 and (.player.attacking | not) and (.player.crouching | not)'
jumps='(.player.onGround | not) and .player.vy < 0'
thrusts='.player.attacking'
walks_left='.player.vx < 0'

# keycode NAME: the keycode at the place XKB names NAME (AC07 is where J sits on a Latin
# keyboard).
keycode() {
  xkbcomp -xkb "$DISPLAY" - 2>/dev/null |
    sed -nE "s/^[[:space:]]*<$1>[[:space:]]*=[[:space:]]*([0-9]+);.*/\\1/p" | head -n 1
}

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
    "as players write it: a byte order mark, [Keys], a comment, Minus, a key named twice|\xef\xbb\xbf[Keys]\njump = Minus ; the bar\nstart = Return Enter\n|Return|minus:jumps|s|1|settings.ini:3: \"Enter\" names Return again; it counts once"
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
      *) printf '%b' "$text" >"$settings" ;;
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

  note "a bound letter under a layout without Latin letters: the key at its place"
  printf '[keys]\njump = J\nthrust = Q\n' >"$settings"
  setxkbmap ru || fail "setxkbmap ru failed"
  local place_j place_q
  place_j="$(keycode AC07)"
  place_q="$(keycode AD01)"
  [ -n "$place_j" ] && [ -n "$place_q" ] || fail "no keycodes for AC07 and AD01 under ru"
  start_game "$OSTREVANNE_ROOT" "$GAME" --trace "$live"
  wait_window 60
  enter_stage Return
  acts "$place_j" "$jumps"
  acts "$place_q" "$thrusts"
  quit
  setxkbmap us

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

# geometry: the game's window's size now, as WxH.
geometry() {
  local g
  g="$(xdotool getwindowgeometry --shell "$win")" || fail "the window is gone"
  echo "$(grep -oP '^WIDTH=\K[0-9]+' <<<"$g")x$(grep -oP '^HEIGHT=\K[0-9]+' <<<"$g")"
}
# opens W H ARG...: the game, started with ARG..., opens a window of WxH; sets win.
opens() {
  local w="$1" h="$2"
  shift 2
  start_game "$OSTREVANNE_ROOT" "$GAME" "$@"
  wait_window 60
  wait_geometry 10 "$w" "$h"
  sleep 0.3
  [ "$(geometry)" = "${w}x$h" ] || fail "the window became $(geometry), not ${w}x$h"
}
# remembers LINE...: the state file holds exactly these lines after its comment.
remembers() {
  local want got
  want="$(printf '%s\n' "$@")"
  got="$(grep -v '^#' "$state" || true)"
  [ "$got" = "$want" ] || fail "the state file holds '$got', not '$want'"
}

state_mode() {
  note "without a state file: 512x480, and the game ends writing one here only"
  opens 512 480
  quit
  [ -f "$state" ] || fail "no state file in this test's XDG_STATE_HOME"
  remembers ""
  [ -z "$(find "$HOME" -mindepth 1 -print -quit)" ] || fail "the game wrote into HOME: $(find "$HOME")"

  note "--scale 3 is for its run: the next opens as before, at 512x480"
  opens 768 720 --scale 3
  quit
  remembers ""
  opens 512 480
  quit
  note "a resize is the player's: remembered"
  opens 512 480
  xdotool windowsize --sync "$win" 768 720
  sleep 0.3
  quit
  remembers "[window]" "width = 768" "height = 720"
  opens 768 720
  quit
  note "--replay opens the remembered window too"
  printf '60\n' >"$work/short.script"
  opens 768 720 --replay "$work/short.script"
  wait_exit 30
  [ "$status" = 0 ] || fail "--replay ended with status $status"
  remembers "[window]" "width = 768" "height = 720"

  note "--scale wins over the state for its run, and the state stays"
  opens 256 240 --scale 1
  quit
  remembers "[window]" "width = 768" "height = 720"
  note "--scale, then a resize: the resize is remembered"
  opens 256 240 --scale 1
  xdotool windowsize --sync "$win" 600 500
  sleep 0.3
  quit
  remembers "[window]" "width = 600" "height = 500"

  note "full screen remembered, and the window to come back to"
  printf '[window]\nwidth = 768\nheight = 720\n' >"$state"
  opens 768 720
  press F11
  wait_geometry 10 1024 768
  quit
  remembers "[window]" "fullscreen = true" "width = 768" "height = 720"
  opens 1024 768
  press F11
  wait_geometry 10 768 720
  press F11
  wait_geometry 10 1024 768
  quit
  note "--scale over a remembered full screen: a window, and full screen stays remembered"
  opens 512 480 --scale 2
  quit
  remembers "[window]" "fullscreen = true" "width = 768" "height = 720"
  note "--scale over a remembered full screen, then F11: the player's full screen"
  opens 512 480 --scale 2
  press F11
  wait_geometry 10 1024 768
  quit
  remembers "[window]" "fullscreen = true" "width = 768" "height = 720"
  rm "$state"
  note "--fullscreen over a remembered window: for its run only"
  opens 1024 768 --fullscreen
  quit
  remembers ""
  opens 512 480
  quit
  note "--fullscreen, then F11: the player's window"
  printf '[window]\nfullscreen = true\n' >"$state"
  opens 1024 768 --fullscreen
  press F11
  wait_geometry 10 512 480
  quit
  remembers ""

  note "a window resized to 1x1 is remembered as 256x240"
  opens 512 480
  xdotool windowsize --sync "$win" 1 1 || true
  sleep 0.5
  quit
  remembers "[window]" "width = 256" "height = 240"
  rm "$state"

  note "a remembered 5000x5000 on a 1024x768 screen: 768x720"
  printf '[window]\nwidth = 5000\nheight = 5000\n' >"$state"
  opens 768 720
  quit
  remembers "[window]" "width = 768" "height = 720"

  note "kill -9 leaves the old state whole"
  cp "$state" "$work/before.ini"
  opens 768 720
  press minus
  press F11
  wait_geometry 10 1024 768
  kill -9 "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
  cmp -s "$state" "$work/before.ini" || fail "the state file changed: $(cat "$state")"
  # Besides the state, only the logs of the runs (ostrevanne.log and .log.1).
  [ "$(ls "$(dirname "$state")" | grep -v '^ostrevanne\.log')" = state.ini ] ||
    fail "the state folder holds $(ls "$(dirname "$state")")"

  note "a temporary a game killed while writing left goes at the next end; no other file"
  local folder
  folder="$(dirname "$state")"
  for name in state.ini.K1ll3d state.ini.notes notes.txt; do
    printf '[window]\n' >"$folder/$name"
    touch -d '2 minutes ago' "$folder/$name"
  done
  opens 768 720
  quit
  [ "$(find "$folder" -mindepth 1 -printf '%f\n' | grep -v '^ostrevanne\.log' | sort | tr '\n' ' ')" = \
    "notes.txt state.ini state.ini.notes " ] || fail "the state folder holds $(ls "$folder")"
  rm "$folder/notes.txt" "$folder/state.ini.notes"

  note "a state file of garbage: one line, the defaults, and replaced at the end"
  head -c 3000 /dev/urandom >"$state"
  opens 512 480
  quit
  lines="$(grep -c 'state.ini' "$work/game.err" || true)"
  [ "$lines" = 1 ] || fail "$lines lines about the state file"
  grep -q 'using the defaults, and the file is replaced' "$work/game.err" ||
    fail "the line says: $(grep state.ini "$work/game.err")"
  remembers ""
  note "an unreadable one (a folder): the same"
  rm "$state"
  mkdir "$state"
  opens 512 480
  quit
  grep -q 'state.ini: cannot be read (it is a folder)' "$work/game.err" ||
    fail "no line about the folder: $(cat "$work/game.err")"
}

# peak WAV FROM LENGTH: the loudest sample of a wave file between FROM and FROM+LENGTH
# seconds after its first sound (0 when it has none); a negative FROM counts from its end.
peak() {
  python3 - "$@" <<'PY'
import array, struct, sys
b = open(sys.argv[1], 'rb').read()
i, fmt, data = 12, None, b''
while i + 8 <= len(b):
    cid, size = b[i:i + 4], struct.unpack('<I', b[i + 4:i + 8])[0]
    if cid == b'fmt ':
        fmt = struct.unpack('<HHIIHH', b[i + 8:i + 24])
    if cid == b'data':
        data = b[i + 8:i + 8 + size] if size else b[i + 8:]
        break
    i += 8 + size
_, channels, rate, _, _, bits = fmt
kind = {16: 'h', 32: 'f'}[bits]
samples = array.array(kind, data[:len(data) // (bits // 8) * (bits // 8)])
scale = 32768.0 if kind == 'h' else 1.0
first = next((n for n, s in enumerate(samples) if s != 0), None)
if first is None:
    print(0)
else:
    start = first + int(float(sys.argv[2]) * rate) * channels
    if float(sys.argv[2]) < 0:
        start = max(first, len(samples) + int(float(sys.argv[2]) * rate) * channels)
    end = start + int(float(sys.argv[3]) * rate) * channels
    print(max((abs(s) / scale for s in samples[start:end]), default=0))
PY
}

volume_mode() {
  note "minus three times: 70"
  opens 512 480
  for _ in 1 2 3; do press minus; done
  quit
  remembers "[music]" "volume = 70"
  note "M mutes; equals five times: 100 at most, and still muted"
  opens 512 480
  press m
  for _ in 1 2 3 4 5; do press equal; done
  quit
  remembers "[music]" "muted = true"
  note "without the focus they do nothing"
  opens 512 480
  xclock -geometry 100x100+600+0 &
  clock_pid=$!
  local clock_win=""
  for _ in $(seq 100); do
    clock_win="$(xdotool search --class xclock 2>/dev/null | head -n 1 || true)"
    [ -n "$clock_win" ] && break
    sleep 0.05
  done
  [ -n "$clock_win" ] || fail "xclock did not open"
  xdotool windowfocus --sync "$clock_win"
  press m
  press minus
  xdotool windowfocus --sync "$win"
  quit
  kill "$clock_pid" 2>/dev/null || true
  wait "$clock_pid" 2>/dev/null || true
  remembers "[music]" "muted = true"
  note "a key bound to an action acts for it only"
  printf '[keys]\njump = M\n' >"$settings"
  opens 512 480
  press m
  quit
  remembers "[music]" "muted = true"
  rm "$settings" "$state"

  note "through the music: the volume it plays at, and M while it plays"
  printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$work/heard.wav" >"$work/alsoft.conf"
  local heard=()
  for volume in 100 50 muted-live; do
    rm -f "$work/heard.wav"
    case "$volume" in
      50) printf '[music]\nvolume = 50\n' >"$state" ;;
      *) rm -f "$state" ;;
    esac
    ALSOFT_DRIVERS=wave ALSOFT_CONF="$work/alsoft.conf" \
      start_game "$OSTREVANNE_ROOT" "$GAME" --trace "$live"
    wait_window 60
    # The title music starts at pass 200; two seconds of it.
    wait_for 30 320 'true'
    if [ "$volume" = muted-live ]; then
      press m
      wait_for 10 "$((seen + 90))" 'true'
    fi
    quit
    heard+=("$(peak "$work/heard.wav" 0 1.5)")
    if [ "$volume" = muted-live ]; then
      local tail
      tail="$(peak "$work/heard.wav" -0.7 1)"
      [ "$tail" = 0 ] || [ "$tail" = 0.0 ] || fail "after M the music still plays (peak $tail)"
    fi
  done
  note "peaks: ${heard[*]}"
  python3 -c "
import sys
full, half, live = map(float, sys.argv[1:])
assert full > 0.01, 'no music heard at 100'
assert 0.4 < half / full < 0.6, 'volume 50 peaks at %.3f of 100' % (half / full)
assert abs(live - full) < 0.1 * full, 'before M the music was not at its full volume'
" "${heard[@]}" || fail "the music's volume is not what was set"
}

clock_pid=""
trap 'kill "$clock_pid" 2>/dev/null || true; cleanup' EXIT

case "${1:-}" in
  keys) keys_mode ;;
  state) state_mode ;;
  volume) volume_mode ;;
  *) fail "unknown mode '${1:-}'" ;;
esac
note "ok"
