#!/usr/bin/env bash
# Full screen on and off with F11 and the window resized, all mid-play (each seen on the
# screen); then the hero goes after the creature and thrusts until it is gone.
# shellcheck source=tests/sessions/drive.sh
source "$(dirname "${BASH_SOURCE[0]}")/drive.sh"
start
until_seen 20 '.title.titleTicks == 30'
hold 0.3 Return
until_seen 5 '.level == 1 and .player.onGround'
hold 1.0 Right
hold 0.1 F11
screen="$(xdpyinfo | sed -nE 's/^ *dimensions: *([0-9]+x[0-9]+) .*/\1/p')"
wait_size "$screen"
hold 0.8 Left
hold 0.6 s
rest 3
hold 0.1 F11
wait_size 512x480
rest 1
xdotool windowsize "$win" 700 620
wait_size 700x620
hold 1.0 Right
hold 0.5 a
rest 2
xdotool windowsize "$win" 512 480
wait_size 512x480
# The hero goes after the creature: a step toward it while it is out of reach, a thrust
# (low when it is on the floor) once the last traced pass has it at the sword's reach.
killed=""
plan='fromjson? | select(.player) | .player as $p | .enemy as $e |
  if $e.health == 0 then "gone"
  elif ($p.onGround | not) or $p.attacking or ($e.onGround | not) then "wait"
  else (if $e.x < $p.x then -1 else 1 end) as $way |
    (if $way < 0 then [$p.x - 25, $p.x - 17] else [$p.x + 16, $p.x + 24] end) as $reach |
    if $e.boxRight > $reach[0] and $e.boxLeft < $reach[1] and ($way < 0) == ($p.facingRight | not) then
      (if $e.boxTop >= $p.y - 16 then "low" else "thrust" end)
    elif ($way < 0) != ($p.facingRight | not) then (if $way < 0 then "Left" else "Right" end)
    elif (($e.x - $p.x) | fabs) > 30 then (if $way < 0 then "Left" else "Right" end)
    else "wait" end
  end'
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ]; do
  action="$(tail -n 1 "$live" | jq -r -R "$plan" 2>/dev/null || true)"
  case "$action" in
    gone) killed=yes && break ;;
    thrust) hold 0.06 a ;;
    low) xdotool keydown Down && rest 0.3 && hold 0.06 a && xdotool keyup Down ;;
    Left | Right) hold 0.06 "$action" ;;
  esac
  rest 0.6
done
[ -n "$killed" ] || fail "the creature outlived every thrust"
rest 2
hold 2 Right
# On past a minute, about the empty room.
while [ "$(now)" -lt 3800 ]; do
  hold 0.5 Left
  rest 1
  hold 0.5 Right
  rest 1
done
finish
