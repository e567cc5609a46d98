#!/usr/bin/env bash
# Watching a recording in the window (--replay) with its keys, as a player presses them:
#   - Up and Down set the speed from 1/8x to 8x, and no further; Space pauses and
#     resumes; Right steps one pass while paused; the title says where the watching is
#   - the trace written while watching, at 4x and 1/4x, with pauses and steps, is the
#     replay tool's, byte for byte, and the recording verifies (status 0)
#   - Escape while paused ends it
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
cd "$OSTREVANNE_ROOT"
setxkbmap us

# A recording of 1,561 passes with its checks.
rec="$work/watched.txt"
printf '%s\n' 60 '1 Return' '200 Right' '300 Left S' '200 Right A' '200 Down A' '300 Left' '300 S' \
  >"$rec"
run_game "$REPLAY" --rewrite-checks "$rec" >/dev/null || fail "--rewrite-checks failed"
run_game "$REPLAY" "$rec" >"$work/tool.trace" || fail "the replay tool failed"

title() { xdotool getwindowname "$win" 2>/dev/null || true; }
# pass_now: N of the title's "pass N of M".
pass_now() { title | sed -nE 's/.*replay: pass ([0-9]+) of.*/\1/p'; }
# wait_title SECONDS REGEX: until the title matches.
wait_title() {
  local deadline=$((SECONDS + $1))
  until [[ "$(title)" =~ $2 ]]; do
    game_alive || fail "the game ended waiting for the title to match $2"
    [ "$SECONDS" -lt "$deadline" ] || fail "the title is '$(title)', not $2"
    sleep 0.05
  done
}
# wait_pass SECONDS N: until the title's pass is N or later.
wait_pass() {
  local deadline=$((SECONDS + $1)) now
  while now="$(pass_now)" && [ "${now:-0}" -lt "$2" ]; do
    game_alive || fail "the game ended waiting for pass $2"
    [ "$SECONDS" -lt "$deadline" ] || fail "the title is at pass ${now:-none}, not $2, after $1 s"
    sleep 0.02
  done
}

note "watching: speeds, pauses and steps"
start_game "$OSTREVANNE_ROOT" "$GAME" --replay "$rec" --trace "$work/watch.trace"
wait_window 60
wait_title 10 '^Ostrevanne \(replay: pass [0-9]+ of 1561, 1x\)$'
press Up
press Up
wait_title 30 ', 4x\)$'
press space
wait_title 30 ', 4x, paused\)$'
held="$(pass_now)"
sleep 1
[ "$(pass_now)" = "$held" ] || fail "paused at pass $held, the title says $(pass_now) a second on"
for _ in 1 2 3; do
  press Right
done
wait_title 30 "pass $((held + 3)) of"
sleep 0.5
[ "$(pass_now)" = "$((held + 3))" ] || fail "three steps from pass $held went to $(pass_now)"
note "paused at pass $held, three steps to $((held + 3))"
press space
for _ in 1 2 3 4; do
  press Down
done
wait_title 30 ', 1/4x\)$'
# At 1/4x the watching goes on, and no faster than 15 passes a second: 20 passes take at
# least 17/15 s (the pacer's restart after a stall, at most 0.1 s, may run a pass or two
# early). A loaded machine only makes them slower, so the wait has a generous deadline and
# no lower speed is judged; the pacer's exact rates are the benchmarks' to measure.
from="$(pass_now)"
started="$(date +%s%N)"
wait_pass 60 $((from + 20))
took_ms=$((($(date +%s%N) - started) / 1000000))
[ "$took_ms" -ge 1133 ] || fail "at 1/4x, 20 passes in $took_ms ms"
note "at 1/4x: 20 passes in $took_ms ms"
press Down
press Down
wait_title 30 ', 1/8x\)$'
press space
press Right
press space
for _ in 1 2 3 4 5 6 7; do
  press Up
done
wait_title 30 ', 8x\)$'
wait_exit 60
no_reports "$work/game.err"
[ "$status" = 0 ] || fail "the watching ended with status $status: $(tail -n 3 "$work/game.err")"
cmp "$work/watch.trace" "$work/tool.trace" || fail "the trace written while watching is not the tool's"

note "Escape while paused ends the watching"
start_game "$OSTREVANNE_ROOT" "$GAME" --replay "$rec" --trace "$work/ended.trace"
wait_window 60
wait_title 10 'pass [1-9][0-9]* of'
press space
wait_title 30 'paused\)$'
press Escape
wait_exit 10
[ "$status" = 0 ] || fail "Escape while paused: status $status"
passes="$(wc -l <"$work/ended.trace")"
cmp -s "$work/ended.trace" <(head -n "$passes" "$work/tool.trace") ||
  fail "the trace of a watching ended early is not the start of the tool's"
note "ok"
