#!/usr/bin/env bash
# The game among the desktop's programs, with real keys:
#   - paused (P): F11 both ways and the window's picture, the sign over the frame at each
#     scale; no pass runs; F12 saves the frame that the replay tool's --shot of the same
#     pass saves; Escape still quits
#   - --replay pauses too, and F12 works there
#   - Alt+Enter as F11: a tap goes full screen, held 2 s it comes back, once
#   - F12 twice at once: two files, none written over; a folder named by user-dirs.dirs;
#     an unusable folder is one line and the game plays on
#   - the icon, the compositor bypass (full screen only) and the pointer (hidden in full
#     screen only)
#   - the screensaver (xset s 2 0): held off while played, free while paused
#   - a private session bus with a stand-in screensaver service: Inhibit at play,
#     UnInhibit at a pause and at the end
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}" "${STAND_IN:?}" "${POINTER:?}" "${ART:?}"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_STATE_HOME="$work/home/.state"
mkdir -p "$HOME"
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR XDG_PICTURES_DIR
export ALSOFT_DRIVERS=null
pictures="$HOME/Pictures/Ostrevanne"

passes() { wc -l <"$1"; }

# still_for TRACE SECONDS: once the passes stop (within 10 s), none runs for SECONDS; sets
# seen to the passes run. A pause writes out the passes before it, so the trace is
# complete while it lasts.
seen=""
still_for() {
  local before after deadline=$((SECONDS + 10))
  before="$(passes "$1")"
  while sleep 0.5 && [ "$(passes "$1")" != "$before" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the passes did not stop"
    before="$(passes "$1")"
  done
  sleep "$2"
  after="$(passes "$1")"
  game_alive || fail "the game ended while paused"
  [ "$after" = "$before" ] || fail "passes $before to $after ran while paused"
  seen="$after"
}

# running TRACE: passes run again within 5 s.
running() {
  local before deadline=$((SECONDS + 10))
  before="$(passes "$1")"
  while [ "$(passes "$1")" -le $((before + 30)) ]; do
    game_alive || fail "the game ended"
    [ "$SECONDS" -lt "$deadline" ] || fail "no passes ran after the resume"
    sleep 0.1
  done
}

# The pause sign for the default keys, as the art draws it.
"$ART" --pause-sign "PRESS P OR PAUSE TO PLAY ON" "$work/sign.png" || fail "no pause sign drawn"
sign_width="$(identify -format '%w' "$work/sign.png")"

# sign_at SCALE: the last screenshot shows the pause sign at SCALE, centred on the world
# at WORLD_X, WORLD_Y (the world's top-left corner on the screen).
sign_at() {
  local scale="$1" left top size differing
  left=$((WORLD_X + (256 - sign_width) / 2 * scale))
  top=$((WORLD_Y + (240 - 40) * scale / 2))
  size="$((sign_width * scale))x$((40 * scale))"
  convert "$work/shot.xwd" -crop "$size+$left+$top" +repage "$work/sign-seen.png"
  convert "$work/sign.png" -scale "$((100 * scale))%" "$work/sign-made.png"
  differing="$(compare -metric AE "$work/sign-seen.png" "$work/sign-made.png" null: 2>&1 || true)"
  [ "$differing" = 0 ] || {
    cp "$work/shot.xwd" "failed-desktop-sign.xwd" 2>/dev/null || true
    fail "the pause sign at scale $scale: $differing pixels differ"
  }
}

# wait_saved N WHAT: waits until the game has said N screenshots saved, failing with WHAT
# after 10 s.
wait_saved() {
  local deadline=$((SECONDS + 10))
  until [ "$(saved_files | wc -l)" = "$1" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$2: $(cat "$work/game.err")"
    sleep 0.1
  done
}


# --- paused: the window goes on answering ------------------------------------------------
note "P pauses: the sign over the frame, F11 both ways, F12, then Escape"
start_game "$OSTREVANNE_ROOT" "$GAME" --trace "$work/live.trace" --record "$work/live.script"
wait_window 60
focus_window "$win"
sleep 1
press p
still_for "$work/live.trace" 1
paused_at="$seen"
shot
WORLD_X="$X" WORLD_Y="$Y"
sign_at 2
note "paused after pass $paused_at; the sign is on the 512x480 window"

press F11
wait_geometry 20 1024 768
sleep 0.5
still_for "$work/live.trace" 0.5
[ "$seen" = "$paused_at" ] || fail "F11 ran passes while paused"
shot
# 1024x768: the world at 3, centred, with bars.
WORLD_X=128 WORLD_Y=24
sign_at 3
[ "$("$POINTER")" = hidden ] || fail "the pointer shows over the full-screen picture"
[ "$(xprop -id "$win" _NET_WM_BYPASS_COMPOSITOR)" = "_NET_WM_BYPASS_COMPOSITOR(CARDINAL) = 1" ] ||
  fail "full screen without the compositor bypass: $(xprop -id "$win" _NET_WM_BYPASS_COMPOSITOR)"
note "full screen while paused: the sign at 3, no pointer, the bypass set"

press F12
wait_saved 1 "F12 in full screen saved nothing"
full_shot="$(saved_files | tail -n 1)"
[ "$(identify -format %wx%h "$full_shot")" = 768x720 ] ||
  fail "the full-screen screenshot is $(identify -format %wx%h "$full_shot"), not the world at 3"

press F11
wait_geometry 20 512 480
sleep 0.5
[ "$("$POINTER")" = shown ] || fail "no pointer over the window"
# Read whole: a reader that stops early would end xprop with SIGPIPE.
bypass="$(xprop -id "$win" _NET_WM_BYPASS_COMPOSITOR)"
[[ "$bypass" == *"not found"* ]] || fail "the window keeps the compositor bypass: $bypass"
icon="$(xprop -id "$win" _NET_WM_ICON)"
[[ "$icon" == "_NET_WM_ICON(CARDINAL) = "*"Icon (64 x 64):"* ]] ||
  fail "the window has no 64x64 icon: ${icon:0:200}"
shot
WORLD_X="$X" WORLD_Y="$Y"
sign_at 2
still_for "$work/live.trace" 0.5
[ "$seen" = "$paused_at" ] || fail "passes ran while paused"

note "F12 while paused saves the frame of pass $paused_at, as the replay tool does"
press F12
wait_saved 2 "F12 saved nothing"
window_shot="$(saved_files | tail -n 1)"
[[ "$window_shot" == "$pictures/ostrevanne-"[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]-[0-9][0-9][0-9][0-9][0-9][0-9]*.png ]] ||
  fail "the screenshot went to $window_shot"
(cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" --shot "$paused_at=$work/tool.png" "$work/live.script") \
  >/dev/null 2>"$work/tool.err" || fail "ostrevanne-replay: $(cat "$work/tool.err")"
same_picture "$window_shot" "$work/tool.png"
# At 3, each world pixel of the frame drawn at 2 is the nearest one's.
convert "$window_shot" -sample 150% "$work/window-at-3.png"
same_picture "$full_shot" "$work/window-at-3.png"

press Escape
wait_exit 10
[ "$status" = 0 ] || fail "Escape while paused: status $status"
no_reports "$work/game.err"
[ "$(passes "$work/live.trace")" = "$paused_at" ] || fail "passes ran after Escape while paused"

# --- --replay ----------------------------------------------------------------------------
note "--replay pauses, and F12 works there: at --scale 3, the picture as the window shows it"
printf '100 \n1 Return\n100000 Right\n' >"$work/long.script"
# Without the notices (F12's would be in the window, not in the picture): the switch holds.
mkdir -p "$XDG_CONFIG_HOME/ostrevanne"
printf '[general]\nnotices = false\n' >"$XDG_CONFIG_HOME/ostrevanne/settings.ini"
start_game "$OSTREVANNE_ROOT" "$GAME" --replay "$work/long.script" --trace "$work/replay.trace" --scale 3
wait_window 60
focus_window "$win"
sleep 1
press p
still_for "$work/replay.trace" 1
press F12
wait_saved 1 "F12 in --replay saved nothing"
shot
# The window as shown, but for the pause sign (at 3), which the screenshot leaves out.
convert "$work/shot.xwd" -crop "768x720+$X+$Y" +repage "$work/window-seen.png"
sign_box="rectangle $(((256 - sign_width) / 2 * 3)),300 $(((256 - sign_width) / 2 * 3 + sign_width * 3 - 1)),419"
convert "$(saved_files | tail -n 1)" -fill black -draw "$sign_box" "$work/saved-unsigned.png"
convert "$work/window-seen.png" -fill black -draw "$sign_box" "$work/seen-unsigned.png"
[ "$(identify -format %wx%h "$work/saved-unsigned.png")" = 768x720 ] || fail "the --scale 3 screenshot is not 768x720"
same_picture "$work/saved-unsigned.png" "$work/seen-unsigned.png"
press p
running "$work/replay.trace"
press Escape
wait_exit 10
[ "$status" = 0 ] || fail "--replay ended with status $status"
no_reports "$work/game.err"

# --- Alt+Enter ---------------------------------------------------------------------------
note "Alt+Enter as F11: a tap goes full screen; held 2 s, back once"
start_game "$OSTREVANNE_ROOT" "$GAME" --trace "$work/alt-enter.trace"
wait_window 60
xdotool windowfocus --sync "$win"
sleep 1
xdotool key alt+Return
wait_geometry 20 1024 768
xdotool windowfocus --sync "$win"
# held_back: Alt+Enter held 2 s, then the window at 512x480 and the game running on.
held_back() {
  xdotool keydown alt+Return
  sleep 2
  xdotool keyup alt+Return
  wait_geometry 20 512 480
  running "$work/alt-enter.trace"
}
windows_made held_back
[ "$made" = 1 ] || fail "Alt+Enter held 2 s made $made windows"
xdotool windowfocus --sync "$win"
press Escape
wait_exit 10
[ "$status" = 0 ] || fail "after Alt+Enter: status $status"
no_reports "$work/game.err"

# --- screenshots: names and folders --------------------------------------------------------
note "F12 twice at once: two files; a folder named by user-dirs.dirs; an unusable one"
mkdir -p "$XDG_CONFIG_HOME"
# shellcheck disable=SC2016  # $HOME is for the file's reader
printf '# made by hand\nXDG_PICTURES_DIR="$HOME/My Shots"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
start_game "$OSTREVANNE_ROOT" "$GAME" --trace "$work/shots.trace"
wait_window 60
focus_window "$win"
sleep 1
xdotool key F12 F12
wait_saved 2 "two F12s saved"
mapfile -t two < <(saved_files)
[ "${two[0]}" != "${two[1]}" ] && [ -s "${two[0]}" ] && [ -s "${two[1]}" ] ||
  fail "two F12s: ${two[*]}"
for f in "${two[@]}"; do
  [ "$(dirname "$f")" = "$HOME/My Shots/Ostrevanne" ] || fail "a screenshot went to $f"
done
if [ "$(basename "${two[0]}" .png)" = "$(basename "${two[1]}" .png | sed 's/-2$//')" ]; then
  note "the same second: ${two[1]##*/} beside ${two[0]##*/}"
fi
kill "$game_pid"
wait_exit 10

# A file where the folder should be: no one can make the folder, root included.
rm -rf "$HOME/My Shots"
printf 'a file\n' >"$HOME/My Shots"
start_game "$OSTREVANNE_ROOT" "$GAME" --trace "$work/unusable.trace"
wait_window 60
focus_window "$win"
sleep 1
press F12
deadline=$((SECONDS + 10))
until grep -q '^ostrevanne: cannot save a screenshot' "$work/game.err"; do
  [ "$SECONDS" -lt "$deadline" ] || fail "F12 into a file: nothing said: $(cat "$work/game.err")"
  sleep 0.1
done
[ "$(grep -c '^ostrevanne: .*screenshot' "$work/game.err")" = 1 ] ||
  fail "F12 into a file: $(cat "$work/game.err")"
running "$work/unusable.trace"
kill "$game_pid"
wait_exit 10
rm -f "$XDG_CONFIG_HOME/user-dirs.dirs"

# --- the screensaver ---------------------------------------------------------------------
# The X server's own screensaver on this private Xvfb: after 2 s without input it maps
# its window over the screen, which then shows only black.
note "the screensaver: held off in play, free while paused"
xset s 2 0
xset s noblank
# world_shown: the game's picture is on the screen (the screensaver hides it).
world_shown() {
  shot
  [ "$(convert "$work/shot.xwd" -crop "512x480+$X+$Y" -format '%[fx:maxima]' info:)" != 0 ]
}
# until_screen SECONDS shown|blank: waits for the screen to show the game's picture, or to
# blank.
until_screen() {
  local deadline=$((SECONDS + $1))
  while :; do
    game_alive || fail "the game ended waiting for the screen to be $2"
    if world_shown; then [ "$2" = shown ] && return 0; else [ "$2" = blank ] && return 0; fi
    [ "$SECONDS" -lt "$deadline" ] || fail "the screen was not $2 within $1 s"
    sleep 0.1
  done
}
# played_past_the_timeout TRACE: 300 more passes on disk. The pacer runs at most 60 a
# second, so at least 4.5 s have gone by (the trace on disk may lag half a second), over
# twice the screensaver's 2 s; a slow machine only makes that longer.
played_past_the_timeout() {
  local before deadline=$((SECONDS + 120))
  before="$(passes "$1")"
  while [ "$(passes "$1")" -lt $((before + 300)) ]; do
    game_alive || fail "the game ended"
    [ "$SECONDS" -lt "$deadline" ] || fail "300 passes did not run within 120 s"
    sleep 0.1
  done
}
start_game "$OSTREVANNE_ROOT" "$GAME" --trace "$work/saver.trace"
wait_window 60
running "$work/saver.trace"
# The last input: the pointer moved, which also ends a screensaver begun before the hold.
xdotool mousemove 1 1
until_screen 30 shown
played_past_the_timeout "$work/saver.trace"
world_shown || fail "the screen blanked during play"
focus_window "$win"
press p
until_screen 60 blank
# The key that resumes is input, which ends the screensaver; then the hold is back.
press p
until_screen 30 shown
played_past_the_timeout "$work/saver.trace"
world_shown || fail "the screen blanked after the resume"
press Escape
wait_exit 10
no_reports "$work/game.err"
xset s off

# --- the session bus ---------------------------------------------------------------------
note "a session bus with a screensaver service: Inhibit at play, UnInhibit at a pause and at the end"
session_bus
# calls_are LINE...: the calls so far, after "ready", within 5 s.
calls_are() {
  local want deadline=$((SECONDS + 5))
  want="$(printf '%s\n' ready "$@")"
  until [ "$(cat "$work/calls")" = "$want" ]; do
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "the calls were: $(tr '\n' '|' <"$work/calls") not: $(tr '\n' '|' <<<"$want")"
    sleep 0.05
  done
}
inhibit="Inhibit Ostrevanne playing"
start_game "$OSTREVANNE_ROOT" "$GAME" --trace "$work/bus.trace"
wait_window 60
calls_are "$inhibit"
focus_window "$win"
press p
calls_are "$inhibit" "UnInhibit 1"
press p
calls_are "$inhibit" "UnInhibit 1" "$inhibit"
press Escape
wait_exit 10
[ "$status" = 0 ] || fail "the game on the bus ended with status $status"
no_reports "$work/game.err"
calls_are "$inhibit" "UnInhibit 1" "$inhibit" "UnInhibit 2"
note "ok"
