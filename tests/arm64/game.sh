#!/usr/bin/env bash
# The arm64 game under qemu, played with real keys: the title, Return into the room, a walk
# to the right, a thrust, Escape. Its recording must verify with the amd64 replay tool, and
# its live trace must be the amd64 replay's trace of that recording, byte for byte.
#   tests/arm64/game.sh SYSROOT PACKAGE_ROOT AMD64_REPLAY
# PACKAGE_ROOT is the arm64 package unpacked (dpkg -x). Run it under an X server with
# OSTREVANNE_ROOT naming the source tree (scripts/arm64 --check does both).
# shellcheck source=../system/lib.sh
source "$OSTREVANNE_ROOT/tests/system/lib.sh"
sysroot="$1"
game="$2/usr/games/ostrevanne"
amd="$3"
live="$work/live.trace"
recording="$work/session.txt"

setxkbmap us
start_game "$work" qemu-aarch64 -L "$sysroot" "$game" --record "$recording" --trace "$live"
# Under qemu the start and each pass are slower: generous deadlines.
wait_window 120
focus_window "$win"
wait_for 120 0 '.level == 0'
key_down Return
wait_for 60 0 '.level == 1'
key_up Return
start="$(now_tick)"
key_down Right
wait_for 60 "$start" '.player.walking and .player.vx > 0'
sleep 0.5
key_up Right
start="$(now_tick)"
key_down a
wait_for 60 "$start" '.player.attacking'
key_up a
quit_with_escape "the arm64 game"
passes="$(grep -c '' "$live")"
"$amd" --verify "$recording" | grep -q ': ok$' || fail "the recording does not verify on amd64"
"$amd" "$recording" >"$work/amd64.trace"
cmp "$live" "$work/amd64.trace" || fail "the live trace is not the amd64 replay's"
echo "same: the arm64 game's live session under qemu ($passes passes) and its replay on amd64"
