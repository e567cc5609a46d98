#!/usr/bin/env bash
# The title left in its first rise; then every jump, with and without the boost, standing
# and walking either way, and every thrust: standing, stretched (A held on the ground),
# crouched and walking, facing right and facing left.
# shellcheck source=tests/sessions/drive.sh
source "$(dirname "${BASH_SOURCE[0]}")/drive.sh"
start
until_seen 30 '.title.titleTicks >= 560'
hold 0.3 Return
until_seen 5 '.level == 1 and .player.onGround'
# Off the step, onto the floor.
hold 0.4 Right
rest 1
began=$SECONDS
while [ $((SECONDS - began)) -lt 62 ]; do
  for way in Right Left; do
    hold 0.1 "$way"
    rest 0.5
    # Jumps standing: a tap (no boost), then S held through the rise (the boost).
    hold 0.06 s
    rest 1
    hold 0.8 s
    rest 0.6
    # Thrusts: a tap, A held on the ground (stretched), and low, crouched.
    hold 0.06 a
    rest 0.6
    hold 1.2 a
    rest 0.5
    xdotool keydown Down
    rest 0.3
    hold 0.06 a
    rest 0.6
    hold 1.0 a
    xdotool keyup Down
    rest 0.5
    # Walking: a thrust, a jump without and one with the boost; a thrust as he lands.
    xdotool keydown "$way"
    rest 0.3
    hold 0.06 a
    rest 0.4
    hold 0.06 s
    rest 0.7
    hold 0.8 s
    xdotool keyup "$way"
    rest 0.4
    hold 0.6 s
    hold 0.06 a
    rest 1
  done
done
finish
