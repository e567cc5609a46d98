#!/usr/bin/env bash
# What changes while the game is paused is shown while paused, in the real window with real
# keys, the game at rest between the pictures:
#   - paused, `-` shows its notice on the paused picture, and the picture is drawn again
#     once its time is up, without it; then nothing is drawn until something changes
#   - F12 while paused: its notice; a resize, then `=`: the notice at the new scale, gone
#     in its time
#   - a pad plugged in while paused: its notice, and the sign names the pad's button; a pad
#     named with 3,000 letters: its notice within the world, and no texture too large
#   - a watched replay, paused with Space: its state at the foot of the picture, F12's
#     notice while it waits, and F12's picture the frame of the pass it stopped on; P over it keeps the room as it stood, and P again takes the
#     sign away
# The game is PAD_GAME (the game with SDL's virtual pads beside it); each text is judged
# against the same picture as tools/art draws it.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PAD_GAME:?}" "${REPLAY:?}" "${ART:?}" "${TEXT_CHECK:?}" "${PRESENT_COUNT:?}"
export ALSOFT_DRIVERS=null
unset DBUS_SESSION_BUS_ADDRESS XDG_PICTURES_DIR
commands="$work/pad.commands"
scale=2

name="System Pad"
guid="$("$PAD_GAME" --guid "$name")"
export SDL_GAMECONTROLLERCONFIG="$guid,$name,a:b0,b:b1,y:b2,x:b3,back:b8,start:b9,leftx:a0,lefty:a1,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,platform:Linux,"
pad() { echo "$*" >&7; }

# text NAME WRITING LINE: the line as the art writes it, in $work/NAME.png.
text() { "$ART" --text "$2" "$3" "$work/$1.png" || fail "cannot write $1.png"; }
# sign NAME LINE: the pause sign with LINE; sets left and top, where it is centred.
sign() {
  "$ART" --pause-sign "$2" "$work/$1.png" || fail "cannot write $1.png"
  left=$(((256 - $(identify -format '%w' "$work/$1.png")) / 2))
  top=$(((240 - $(identify -format '%h' "$work/$1.png")) / 2))
}
# shows [NAME LEFT TOP]...: a screenshot now shows each NAME at world LEFT,TOP.
shows() {
  shot
  while [ "$#" -ge 3 ]; do
    "$TEXT_CHECK" "$work/shot.xwd" "$X" "$Y" "$scale" "$work/$1.png" "$2" "$3" \
      >"$work/check.out" || return 1
    shift 3
  done
}
gone() { ! shows "$@"; }
width_is() { xdotool getwindowgeometry --shell "$win" | grep -qx "WIDTH=$1"; }
title_has() { xdotool getwindowname "$win" | grep -q "$1"; }
# window_png FILE: the window's part of the last screenshot.
window_png() { convert "xwd:$work/shot.xwd" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$1"; }
# band FILE HEIGHT OUT: the top HEIGHT rows of FILE.
band() { convert "$1" -crop "512x$2+0+0" +repage "$3"; }
presents() { if [ -e "$work/presents" ]; then wc -l <"$work/presents"; else echo 0; fi; }
# at_rest WHAT: once the presents stop (within 10 s), none comes for a second.
at_rest() {
  local deadline=$((SECONDS + 10)) before
  before="$(presents)"
  while sleep 0.5 && [ "$(presents)" != "$before" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$1: the presents did not stop"
    before="$(presents)"
  done
  sleep 1
  [ "$(presents)" = "$before" ] || fail "$1: drawn again with nothing changed"
}
# start WHAT ARG...: the pad game, its presents counted, its window in the focus.
start() {
  rm -f "$work/presents" "$commands"
  mkfifo "$commands"
  PAD_COMMANDS="$commands" start_game "$OSTREVANNE_ROOT" env \
    "LD_PRELOAD=${GAME_PRELOAD:+$GAME_PRELOAD:}$PRESENT_COUNT" \
    "PRESENT_COUNT_FILE=$work/presents" "$PAD_GAME" "$@"
  exec 7>"$commands"
  wait_window 60
  focus_window "$win"
}

text volume90 notice "VOLUME 90%"
text volume100 notice "VOLUME 100%"
text saved notice "SCREENSHOT SAVED"
text plugged notice "PAD CONNECTED: SYSTEM PAD"

start --trace "$work/live.trace"
within 30 "no pass ran" test -s "$work/live.trace"

note "paused, - shows its notice, and it goes in its time"
sign keys "PRESS P OR PAUSE TO PLAY ON"
press p
within 10 "the pause sign not seen" shows keys "$left" "$top"
at_rest "the pause sign"
press minus
within 10 "the volume notice not seen while paused" shows volume90 3 3 keys "$left" "$top"
within 10 "the volume notice stays on the paused picture" gone volume90 3 3
shows keys "$left" "$top" || fail "the sign went with the notice"
at_rest "the notice gone"

note "F12 while paused: its notice"
xdotool key F12
within 10 "F12's notice not seen while paused" shows saved 3 3
within 10 "F12's notice stays" gone saved 3 3

note "a resize while paused, then =: the notice at the new scale, gone in its time"
xdotool windowsize "$win" 768 720
within 10 "the window not resized" width_is 768
scale=3
press equal
within 10 "the notice not seen after the resize" shows volume100 3 3 keys "$left" "$top"
within 10 "the notice stays after the resize" gone volume100 3 3
at_rest "the notice gone after the resize"
xdotool windowsize "$win" 512 480
within 10 "the window not resized back" width_is 512
scale=2

note "a pad plugged in while paused: its notice, and the sign names its button"
sign with_pad "PRESS P OR PAUSE OR BACK TO PLAY ON"
pad plug "$name"
within 10 "the pad's notice or the sign with its button not seen" \
  shows plugged 3 3 with_pad "$left" "$top"
pad unplug
sign keys "PRESS P OR PAUSE TO PLAY ON"
within 10 "the sign still names the pad's button once it is gone" shows keys "$left" "$top"

note "a pad named with 3,000 letters: its notice within the world, its picture made once"
shows keys "$left" "$top" || fail "the sign is not up before the long name"
window_png "$work/before-long.png"
band "$work/before-long.png" 120 "$work/before-band.png"
pad plug "$(printf 'E%.0s' $(seq 3000))"
long_shown() {
  shot
  window_png "$work/long.png"
  band "$work/long.png" 120 "$work/long-band.png"
  [ "$(compare -metric AE "$work/long-band.png" "$work/before-band.png" null: 2>&1)" != 0 ]
}
within 10 "the long name's notice not seen" long_shown
cp "$work/long.png" "paused-text-long-name.png"  # to look at
# The notices' ink (bright, over the splash's dark) runs as far as the world's inset allows,
# and not on into its last 4 world pixels, as a notice cut at the world's edge would.
inked() { convert "$work/long.png" -crop "8x120+$1+0" +repage -format '%[fx:maxima.r>0.5]' info:; }
[ "$(inked 488)" = 1 ] || fail "the long name's notice is not as wide as the world allows"
[ "$(inked 504)" = 0 ] || fail "the long name's notice runs to the world's edge"
if grep -q 'Failed to create texture' "$work/game.err"; then
  fail "a texture too large for the long name: $(grep -c 'Failed to create texture' "$work/game.err") times"
fi
pad unplug
exec 7>&-
quit_with_escape "the paused game"

note "a watched replay, paused: its state, and F12's notice while it waits"
start --replay docs/stage.txt
within 30 "the replay did not start" title_has "pass [1-9][0-9]* of"
sleep 2.5
press space
within 10 "the watching did not pause" title_has paused
pass="$(xdotool getwindowname "$win" | sed -n 's/.*pass \([0-9]*\) of \([0-9]*\).*/\1 OF \2/p')"
text state notice "PASS $pass  1X  PAUSED"
within 10 "the watcher's state not seen at the foot" shows state 3 228
xdotool key F12
within 10 "F12's notice not seen while the watching waits" shows saved 3 3 state 3 228
within 10 "F12's notice stays while the watching waits" gone saved 3 3
file="$(saved_files)"
[ -f "$file" ] || fail "no screenshot saved: $(tail -n 3 "$work/game.err")"
# The frame it stopped on is the pass the state names, as the replay tool draws it.
(cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" docs/stage.txt --shot "${pass%% *}=$work/pass.png") \
  >/dev/null 2>"$work/replay.err" || fail "the replay tool failed: $(cat "$work/replay.err")"
same_picture "$file" "$work/pass.png"
text saying notice "PASS $pass"
"$TEXT_CHECK" "$file" 0 0 "$scale" "$work/saying.png" 3 228 >/dev/null &&
  fail "the screenshot holds the watcher's state"

note "P over it: the room as it stood under the sign, and P again takes the sign away"
sign keys "PRESS P OR PAUSE TO PLAY ON"
press p
within 10 "the pause sign not seen over the replay" shows keys "$left" "$top" state 3 228
window_png "$work/paused.png"
# Above the sign: the room as F12 saved it.
band "$work/paused.png" $((2 * top)) "$work/paused-band.png"
band "$file" $((2 * top)) "$work/saved-band.png"
same_picture "$work/paused-band.png" "$work/saved-band.png"
press p
within 10 "the sign stays after P" gone keys "$left" "$top"
shows state 3 228 || fail "the watcher's state went with the sign"
window_png "$work/resumed.png"
band "$work/resumed.png" 440 "$work/resumed-band.png"
band "$file" 440 "$work/saved-band.png"
same_picture "$work/resumed-band.png" "$work/saved-band.png"
exec 7>&-
quit_with_escape "the watched replay"
no_reports "$work/game.err"
note ok
