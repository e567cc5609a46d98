#!/usr/bin/env bash
# The window opens centred on the screen (a 1280x1024 one, taller than it is wide by less
# than the window's own sides), at 512x480 and at --scale 3.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}"
export ALSOFT_DRIVERS=null
unset DBUS_SESSION_BUS_ADDRESS
read -r screen_w screen_h < <(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) .*/\1 \2/p')
# placed_at X Y: the window is at X,Y.
placed_at() {
  local geometry
  geometry="$(xdotool getwindowgeometry --shell "$win" 2>/dev/null)" &&
    grep -qx "X=$1" <<<"$geometry" && grep -qx "Y=$2" <<<"$geometry"
}
for scale in 2 3; do
  note "at scale $scale on ${screen_w}x$screen_h"
  start_game "$OSTREVANNE_ROOT" "$GAME" --scale "$scale"
  wait_window 60
  x=$(((screen_w - 256 * scale) / 2)) y=$(((screen_h - 240 * scale) / 2))
  within 10 "the window is not at $x,$y: $(xdotool getwindowgeometry "$win")" placed_at "$x" "$y"
  end_program "$game_pid"
  game_pid=""
done
note ok
