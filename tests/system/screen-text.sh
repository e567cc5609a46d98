#!/usr/bin/env bash
# The live window's own text, seen in the window of the real game with real keys:
#   - settings.ini lines not used: a notice in the top-left corner at the start
#   - the title's prompt once the title is in view and some seconds without a key, naming
#     the start key
#   - M: a notice; F12: the saved file named in a notice, and the saved picture without
#     the notice or the prompt, which M and F12 leave; M twice: two notices, one beneath
#     the other; a game key makes the prompt wait afresh
#   - pause bound to Q: the sign says Q resumes, and Q does
#   - none of it reaches the trace: the recording replays to the live trace
# Each text is judged against the same line as tools/art draws it. The run's window is at
# SCALE (the first argument, 2 by default: 512x480, drawn straight into the window; else
# --scale, through the world image and whichever way OSTREVANNE_PRESENT picks).
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}" "${ART:?}" "${TEXT_CHECK:?}"

scale="${1:-2}"
options=()
[ "$scale" = 2 ] || options=(--scale "$scale")
name="screen-text-$scale${OSTREVANNE_PRESENT:+-$OSTREVANNE_PRESENT}"
export ALSOFT_DRIVERS=null
unset DBUS_SESSION_BUS_ADDRESS XDG_PICTURES_DIR
mkdir -p "$XDG_CONFIG_HOME/ostrevanne"
cat >"$XDG_CONFIG_HOME/ostrevanne/settings.ini" <<'EOF'
[keys]
pause = Q
[general]
no_such_switch = true
pause_on_focus_loss = perhaps
EOF

# text NAME WRITING LINE: the line as the art writes it, in $work/NAME.png.
text() { "$ART" --text "$2" "$3" "$work/$1.png" || fail "cannot write $1.png"; }
width_of() { identify -format '%w' "$work/$1.png"; }

# shows [NAME LEFT TOP]...: the last screenshot shows each NAME at world LEFT,TOP.
shows() {
  while [ "$#" -ge 3 ]; do
    "$TEXT_CHECK" "$work/shot.xwd" "$X" "$Y" "$scale" "$work/$1.png" "$2" "$3" \
      >"$work/check.out" || return 1
    shift 3
  done
}

# wait_shows SECONDS WHAT [NAME LEFT TOP]...: screenshots until one shows them all.
wait_shows() {
  local deadline=$((SECONDS + $1)) what="$2"
  shift 2
  until shot && shows "$@"; do
    game_alive || fail "the game ended while waiting for $what"
    if [ "$SECONDS" -ge "$deadline" ]; then
      cp "$work/shot.xwd" "failed-$name.xwd" 2>/dev/null || true
      fail "$what not seen within the time: $(cat "$work/check.out")"
    fi
    sleep 0.05
  done
  note "seen: $what"
}

# keep_window FILE: the window's part of the last screenshot, as a PNG.
keep_window() {
  convert "xwd:$work/shot.xwd" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$1"
}

start_game "$OSTREVANNE_ROOT" "$GAME" "${options[@]}" --trace "$work/live.trace" \
  --record "$work/live.script"
wait_window 60
xdotool windowfocus --sync "$win"

note "settings.ini's unused lines: a notice at the start"
text settings notice "SETTINGS.INI: 2 LINES NOT USED"
text terminal notice "(SEE OSTREVANNE.LOG)"
wait_shows 20 "the settings notice" settings 3 3 terminal 3 13
keep_window "$name-notice.png"
grep -q "no_such_switch" "$work/game.err" || fail "the unused line is not on standard error"

note "no key on the title: the prompt"
text prompt prompt "PRESS RETURN"
prompt_left=$(((256 - $(width_of prompt)) / 2))
shows prompt "$prompt_left" 226 && fail "the prompt shows before the title has waited"
# Long past the wait, the title on its way up from behind the cliff, as the trace says (a
# little behind the game): no prompt until it is at its place.
live="$work/live.trace"
wait_for 40 0 '.title.titleY < 100'
shot
shows prompt "$prompt_left" 226 && fail "the prompt shows before the title is in view"
# Once the title has risen to its place, some 1,100 passes in.
wait_shows 60 "the title's prompt" prompt "$prompt_left" 226
keep_window "$name-title-prompt.png"

note "M and F12 leave the prompt: their notices, and F12's picture without either"
text muted notice "MUTED"
text saved notice "SCREENSHOT SAVED"
press m
wait_shows 10 "the muted notice, the prompt still there" muted 3 3 prompt "$prompt_left" 226
xdotool key F12
deadline=$((SECONDS + 20))
until grep -q 'screenshot saved to' "$work/game.err"; do
  [ "$SECONDS" -lt "$deadline" ] || fail "no screenshot saved: $(tail -n 3 "$work/game.err")"
  sleep 0.05
done
file="$(sed -n 's/^ostrevanne: screenshot saved to //p' "$work/game.err")"
text file notice "$(basename "$file" | tr '[:lower:]' '[:upper:]')"
# Beneath the first notice while it shows, in its place once its time is up: each shot
# judged by the notices it shows. The prompt, shown before F12 and after it, was over the
# saved frame in the window.
saved_in_place() {
  shot && shows prompt "$prompt_left" 226 || return 1
  if shows muted 3 3; then shows saved 3 13 file 3 23; else shows saved 3 3 file 3 13; fi
}
within 20 "the screenshot's notice not seen where the notices above it put it" saved_in_place
note "seen: the screenshot's notice"
keep_window "$name-notices.png"
for shown in prompt muted; do
  left=3 top=3
  [ "$shown" = muted ] || left="$prompt_left" top=226
  "$TEXT_CHECK" "$file" 0 0 "$scale" "$work/$shown.png" "$left" "$top" >/dev/null &&
    fail "the screenshot holds the $shown"
  [ $? = 1 ] || fail "cannot judge the screenshot $file"
done

note "M twice: the second notice beneath the first, a pixel's gap between them"
# Each lasts two seconds from when it is first drawn; two presses a moment apart show both.
text volume notice "VOLUME 100%"
corner_clear() { shot && ! shows muted 3 3 && ! shows saved 3 3 && ! shows saved 3 13; }
within 10 "the notices are still shown" corner_clear
press m
press m
two_stacked() { shot && shows volume 3 3 muted 3 13; }
within 10 "the two notices not seen one beneath the other" two_stacked
note "seen: the two notices stacked"

note "a game key (Right, on the title) makes the prompt wait afresh"
press Right
deadline=$((SECONDS + 10))
while shot && shows prompt "$prompt_left" 226; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the prompt stays after Right"
  sleep 0.05
done

note "pause on Q: the sign names Q, and Q resumes"
"$ART" --pause-sign "PRESS Q TO PLAY ON" "$work/sign.png"
press q
wait_shows 10 "the pause sign naming Q" sign 68 100
keep_window "$name-pause-q.png"
passes="$(wc -l <"$work/live.trace")"
press p
sleep 1
shows sign 68 100 || fail "P resumed the game"
press q
deadline=$((SECONDS + 10))
until [ "$(wc -l <"$work/live.trace")" -gt $((passes + 30)) ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "Q did not resume the game"
  sleep 0.1
done

quit_with_escape "the screen text run"
note "the recording replays to the live trace"
run_game "$REPLAY" "$work/live.script" >"$work/replayed.trace" 2>"$work/replay.err" ||
  fail "the replay failed: $(cat "$work/replay.err")"
cmp -s "$work/live.trace" "$work/replayed.trace" || fail "the live trace is not the replayed one"
note "ok"
