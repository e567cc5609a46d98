#!/usr/bin/env bash
# The title left early, in the splash; then both walls and the stairs, twice over: over
# the two pillars to the wall on the right, back over them and up the stairs to the wall
# on the left, and down the stairs again.
# shellcheck source=tests/sessions/drive.sh
source "$(dirname "${BASH_SOURCE[0]}")/drive.sh"
start
until_seen 20 '.tick >= 100'
hold 0.3 Return
until_seen 5 '.level == 1 and .player.onGround'
began=$SECONDS
while [ $((SECONDS - began)) -lt 64 ]; do
  for _ in 1 2 3 4 5; do
    hold 1.0 Right
    hold 0.7 Right s
  done
  hold 1.5 Right
  for _ in 1 2 3 4 5 6 7 8 9; do
    hold 0.7 Left s
    hold 0.5 Left
  done
  hold 1.0 Left
  # Down the stairs, a step at a time.
  hold 2.0 Right
  rest 0.5
done
finish
