#!/usr/bin/env bash
# A pad through the real game, on a machine without input devices: SDL's virtual pads,
# plugged into the game (PAD_GAME: the game's own main with a pad driver beside it), go
# through SDL's real mapping layer. The pad is numbered as a PlayStation pad is on Linux,
# and SDL_GAMECONTROLLERCONFIG names its buttons: Options leaves the title, Cross jumps,
# Square thrusts, Share pauses and resumes, Triangle (where the thrust was before the
# names) does nothing; plugging in and out are a line each, a pad's name escaped; a tap of
# Share between two reads pauses and resumes, at rest too; the recording holds the game's
# own keys and replays as played. The title's prompt names Return, and the pad's Start once
# the pad is plugged in.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${PAD_GAME:?}" "${REPLAY:?}"
live="$work/live.trace"
recording="$work/pad.txt"
commands="$work/pad.commands"

at_rest='.level == 1 and .player.onGround and .player.vx == 0 and (.player.attacking | not) and (.player.crouching | not)'
jumps='(.player.onGround | not) and .player.vy < 0'
thrusts='.player.attacking'

name="System Pad"
guid="$("$PAD_GAME" --guid "$name")"
[[ "$guid" =~ ^[0-9a-f]{32}$ ]] || fail "no GUID for a virtual pad: '$guid'"
export SDL_GAMECONTROLLERCONFIG="$guid,$name,a:b0,b:b1,y:b2,x:b3,back:b8,start:b9,leftx:a0,lefty:a1,dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,platform:Linux,"

# pad COMMAND: one command to the pad driver.
pad() { echo "$*" >&7; }
# said LINE: the game's standard error gets LINE, within 10 s.
said() {
  within 10 "the game did not say: $1" grep -qxF "ostrevanne: $1" "$work/game.err"
}
# acts BUTTON FILTER: a press of BUTTON leads to a pass that meets FILTER.
acts() {
  local since
  wait_for 10 "$(now_tick)" "$at_rest"
  since="$seen"
  pad press "$1"
  wait_for 10 "$since" "$2"
  pad release "$1"
}
# passes_for SECONDS: how many passes ran in SECONDS.
passes_for() {
  local before
  before="$(now_tick)"
  sleep "$1"
  echo $(($(now_tick) - before))
}

mkfifo "$commands"
PAD_COMMANDS="$commands" start_game "$OSTREVANNE_ROOT" "$PAD_GAME" --trace "$live" \
  --record "$recording"
exec 7>"$commands"
wait_window 60

note "a name of other bytes than ASCII's reaches the terminal escaped"
pad plug $'Caf\xc3\xa9 \xff'
said 'pad connected: Caf\xc3\xa9 \xff'
pad unplug
said 'pad gone: Caf\xc3\xa9 \xff'

# prompt_shows NAME: the last screenshot shows $work/NAME.png where the title's prompt
# stands, centred at the picture's foot.
prompt_shows() {
  local left=$(((256 - $(identify -format '%w' "$work/$1.png")) / 2))
  shot && "$TEXT_CHECK" "$work/shot.xwd" "$X" "$Y" 2 "$work/$1.png" "$left" 226 >"$work/check.out"
}

note "plugged in while the game runs: one line, and the title's prompt names Start now"
"$ART" --text prompt "PRESS RETURN" "$work/return.png" || fail "cannot write return.png"
"$ART" --text prompt "PRESS START" "$work/start.png" || fail "cannot write start.png"
within 40 "the title's prompt naming Return not seen" prompt_shows return
pad plug "$name"
said "pad connected: $name"
within 10 "the prompt naming the pad's Start not seen once it was plugged in" prompt_shows start

note "Options leaves the title, Cross jumps, Square thrusts"
wait_for 30 0 '.level == 0'
pad press 9
wait_for 20 0 '.level == 1'
pad release 9
acts 0 "$jumps"
acts 3 "$thrusts"

note "Triangle does nothing"
wait_for 10 "$(now_tick)" "$at_rest"
since="$seen"
pad press 2
sleep 0.5
pad release 2
wait_for 10 "$((since + 30))" 'true'
moved="$(records "select(.tick > $since and ($at_rest | not)) | .tick" | head -n 1)"
[ -z "$moved" ] || fail "Triangle moved the hero at pass $moved"

note "Share pauses and resumes, once a press"
wait_for 10 "$(now_tick)" "$at_rest"
pad press 8
sleep 0.3
pad release 8
sleep 0.3
ran="$(passes_for 1)"
[ "$ran" -le 1 ] || fail "$ran passes ran in a second of pause"
pad press 8
sleep 0.3
pad release 8
ran="$(passes_for 1)"
[ "$ran" -ge 30 ] || fail "only $ran passes ran in a second after the pause"

note "Share tapped between two reads pauses, and at rest resumes"
wait_for 10 "$(now_tick)" "$at_rest"
pad tap 8
sleep 0.3
ran="$(passes_for 1)"
[ "$ran" -le 1 ] || fail "$ran passes ran in a second after a tap of Share"
pad tap 8
ran="$(passes_for 1)"
[ "$ran" -ge 30 ] || fail "only $ran passes ran in a second after a second tap of Share"

note "pulled out: one line, and the keyboard plays on"
pad unplug
said "pad gone: $name"
exec 7>&-
quit_with_escape "the game with a pad"
no_reports "$work/game.err"

note "the recording holds the game's own keys, and replays as played"
for key in Return S A; do
  grep -qE "^[0-9]+( [A-Za-z]+)* $key( |\$)" "$recording" ||
    fail "the recording holds no $key: $(grep -v '^#' "$recording" | head -c 600)"
done
(cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" "$recording") >"$work/replay.trace" \
  2>"$work/replay.err" || fail "the recording does not replay: $(cat "$work/replay.err")"
note ok
