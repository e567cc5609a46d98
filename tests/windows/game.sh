#!/usr/bin/env bash
# The Windows game under wine, played with real keys: the title, Return into the room, a
# walk, a thrust, F12 (a screenshot in the Pictures known folder), F11 into full screen and
# back, a jump, P to pause and again to resume, the volume keys, the focus lost (a pause)
# and given back, Alt+Enter there and back, Escape. Its recording must verify with the Linux replay tool, and its live trace
# must be the Linux replay's trace of that recording, byte for byte. The player's own
# folders are the profile's, whatever its name (USER, as wine names the profile): the game
# reads its settings.ini (a bad line in it is said), writes its state.ini and its log (the
# run before's kept as ostrevanne.log.1), saves F12 in its Pictures, and makes no other
# profile.
# Minimised and restored (by MINIMISE, ostrevanne-minimise.exe: wine without a window
# manager has no other way), the room is still there: F12 then saves the frame of the pass
# the pause began on, as the Linux replay tool draws it.
#   tests/windows/game.sh WINDOWS_FOLDER LINUX_REPLAY MINIMISE
# Run it under an X server with WINEPREFIX naming a prefix made ready (scripts/windows
# --check does both).
set -euo pipefail
windows="$1"
linux="$2"
minimise="$3"
work="$(mktemp -d)"
game_pid=""
trap '[ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
live="$work/live.trace"
recording="$work/session.txt"

# On standard error: window_of's standard output is the window's id, often not shown.
fail() {
  {
    echo "FAIL game: $*"
    [ ! -f "$work/game.err" ] || grep -v '^ALSA lib' "$work/game.err" | tail -n 5
  } >&2
  exit 1
}

# window_of WxH: the game's window of that size, once there is one (a new one after F11).
window_of() {
  local deadline=$((SECONDS + 30)) id
  while [ "$SECONDS" -lt "$deadline" ]; do
    for id in $(xdotool search --name '^Ostrevanne$' 2>/dev/null || true); do
      if xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: $1\$"; then
        # Without a window manager, nothing else gives the new window the keyboard.
        xdotool windowfocus "$id" 2>/dev/null || true
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  fail "no window of $1"
}

# until_trace SECONDS PATTERN: waits for the live trace's last record to match PATTERN.
until_trace() {
  local deadline=$((SECONDS + $1))
  while ! tail -n 1 "$live" 2>/dev/null | grep -q "$2"; do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended waiting for $2"
    [ "$SECONDS" -lt "$deadline" ] || fail "not seen in $1 s: $2"
    sleep 0.1
  done
}

hold() {
  xdotool keydown "$2"
  sleep "$1"
  xdotool keyup "$2"
}

profile="$WINEPREFIX/drive_c/users/$USER"
[ -d "$profile" ] || fail "wine made no profile $profile"
mkdir -p "$profile/AppData/Roaming/Ostrevanne"
printf '[general]\nno_such_switch = true\n' >"$profile/AppData/Roaming/Ostrevanne/settings.ini"
# The run before's log, which this run keeps beside its own.
mkdir -p "$profile/AppData/Local/Ostrevanne"
printf 'ostrevanne: the run before\n' >"$profile/AppData/Local/Ostrevanne/ostrevanne.log"
# No Pictures folder: the game makes it, as Linux makes ~/Pictures.
rm -rf "$profile/Pictures"

setxkbmap us
screen="$(xdotool getdisplaygeometry | tr ' ' x)"
(cd "$work" && exec wine "$windows/ostrevanne.exe" --record "$recording" --trace "$live") \
  2>"$work/game.err" &
game_pid=$!
window_of 512x480 >/dev/null
until_trace 30 '"level":0'
hold 0.3 Return
until_trace 20 '"level":1'
hold 0.5 Right
hold 0.1 a
xdotool key F12
sleep 0.5
xdotool key F11
window_of "$screen" >/dev/null
sleep 0.5
xdotool key F11
window_of 512x480 >/dev/null
hold 0.4 s
# Paused, the trace stands still; resumed, it goes on.
xdotool key p
sleep 0.5
paused="$(grep -c '' "$live")"
sleep 0.5
[ "$(grep -c '' "$live")" = "$paused" ] || fail "the game played on while paused"
xdotool key p
deadline=$((SECONDS + 20))
while [ "$(grep -c '' "$live")" = "$paused" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "P did not resume the game"
  sleep 0.1
done
xdotool key minus equal m m
# The focus given to the root window pauses the game; back, it waits for P.
xdotool windowfocus "$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -n 1)"
sleep 1
away="$(grep -c '' "$live")"
sleep 0.5
[ "$(grep -c '' "$live")" = "$away" ] || fail "the game played on without the focus"
# Without a window manager wine takes the focus back on a click.
back="$(window_of 512x480)"
xdotool mousemove --window "$back" 256 240 click 1
sleep 0.5
[ "$(grep -c '' "$live")" = "$away" ] || fail "the focus back resumed the game by itself"
xdotool key p
deadline=$((SECONDS + 20))
while [ "$(grep -c '' "$live")" = "$away" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "P did not resume the game after the focus came back"
  sleep 0.1
done
wine "$minimise" || fail "the game's window could not be minimised and restored"
sleep 1
back="$(window_of 512x480)"
xdotool mousemove --window "$back" 256 240 click 1
sleep 0.5
minimised="$(grep -c '' "$live")"
xdotool key F12
sleep 1
xdotool key p
deadline=$((SECONDS + 20))
while [ "$(grep -c '' "$live")" = "$minimised" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "P did not resume the game after the minimise"
  sleep 0.1
done
xdotool key alt+Return
window_of "$screen" >/dev/null
sleep 0.5
xdotool key alt+Return
window_of 512x480 >/dev/null
hold 0.3 Escape
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" = 0 ] || fail "the game ended with status $status"
passes="$(grep -c '' "$live")"
pictures="$(find -L "$profile/Pictures" -path '*/Pictures/Ostrevanne/ostrevanne-*.png' | wc -l)"
[ "$pictures" = 2 ] || fail "$pictures screenshots in $USER's Pictures folder, not two"
"$linux" --shot "$minimised=$work/minimised.png" "$recording" >/dev/null
cmp -s "$(find -L "$profile/Pictures" -name 'ostrevanne-*.png' | sort | tail -n 1)" \
  "$work/minimised.png" || fail "the picture after a minimise is not the room of pass $minimised"
grep -qF 'AppData\Roaming\Ostrevanne\settings.ini:2: unknown setting no_such_switch' \
  "$work/game.err" || fail "the bad line of $USER's settings.ini was not said"
grep -q 'Pictures\\Ostrevanne\\ostrevanne-[-0-9]*\.png' "$work/game.err" ||
  fail "the screenshot's path is not said with Windows' separators"
[ -f "$profile/AppData/Local/Ostrevanne/state.ini" ] || fail "no state.ini in $USER's profile"
log="$profile/AppData/Local/Ostrevanne/ostrevanne.log"
grep -qF 'settings.ini:2: unknown setting no_such_switch' "$log" ||
  fail "what the game said is not in $USER's ostrevanne.log"
[ "$(cat "$log.1" 2>/dev/null)" = "ostrevanne: the run before" ] ||
  fail "the run before's log is not kept as ostrevanne.log.1"
others="$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 ! -name Public ! -name "$USER" |
  wc -l)"
[ "$others" = 0 ] || fail "a profile other than $USER's: $(ls "$WINEPREFIX/drive_c/users")"
"$linux" --verify "$recording" | grep -q ': ok$' || fail "the recording does not verify on Linux"
"$linux" "$recording" >"$work/linux.trace"
cmp "$live" "$work/linux.trace" || fail "the live trace is not the Linux replay's"
echo "same: the game's live session under wine ($passes passes) and its replay on Linux"
