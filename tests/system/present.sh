#!/usr/bin/env bash
# The shared memory behind the window's picture on a software renderer, as the system sees
# it: the game's segments (ipcs) are marked for removal while in use, none is left once the
# game has ended, by Escape or by kill -9, and F11 frees the full-screen one. A game that
# cannot attach its segment to the server (here: in an IPC namespace of its own, as a
# remote display would be) shows the same picture through XRender instead. A pass puts only
# the rows that changed, so a picture uncovered by another window must be put whole again,
# and so must one the pause sign was drawn over, on resume.
#   present.sh           every case, each on a 1280x1024 screen of its own
#   present.sh CASE      one of them: segments, killed, unattached, uncovered, resumed
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}" "${SCALED_SHOT:?}" "${SHOT_CHECK:?}"
case_name="${1:-all}"

if [ "$case_name" = all ]; then
  for one in segments killed unattached uncovered resumed; do
    note "$one"
    XVFB_SCREEN=1280x1024x24 "$OSTREVANNE_ROOT/scripts/with-xvfb" bash "${BASH_SOURCE[0]}" "$one" ||
      fail "case $one"
  done
  note "ok"
  exit 0
fi

# The full-screen picture: the world at 4x, 1024x960 at 128,32, four bytes a pixel.
picture_bytes=$((1024 * 960 * 4))

# segments PID: the shared segments PID made, one "SHMID BYTES STATUS" a line.
segments() {
  local ids
  ids="$(ipcs -m -p | awk -v pid="$1" '$3 == pid { print $1 }')"
  [ -n "$ids" ] || return 0
  ipcs -m | awk -v ids=" $(tr '\n' ' ' <<<"$ids")" 'index(ids, " " $2 " ") { print $2, $5, $7 }'
}

# picture_segment: the game's segment of the full-screen picture (waited for, as a slow
# game makes it a while after its window), which must be marked for removal ("dest");
# prints its id.
picture_segment() {
  local line deadline=$((SECONDS + 10))
  until line="$(segments "$game_pid" | awk -v bytes="$picture_bytes" '$2 == bytes')" && [ -n "$line" ]; do
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "the game holds no segment of $picture_bytes bytes: $(segments "$game_pid")"
    sleep 0.1
  done
  [ "$(wc -l <<<"$line")" = 1 ] || fail "the game holds more than one picture segment: $line"
  [ "$(cut -d' ' -f3 <<<"$line")" = dest ] || fail "the picture's segment is not marked for removal: $line"
  cut -d' ' -f1 <<<"$line"
}

# no_segments_of PID SECONDS: waits for every segment PID made to be gone.
no_segments_of() {
  local deadline=$((SECONDS + $2))
  while [ -n "$(segments "$1")" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "segments of the ended game are left: $(segments "$1")"
    sleep 0.1
  done
}

way() { xprop -id "$win" _OSTREVANNE_PRESENT 2>/dev/null || true; }

# full_screen_logo: waits for the full-screen window to show the logo as the replay tool
# draws it.
full_screen_logo() {
  local deadline=$((SECONDS + 10))
  wait_geometry 10 1280 1024
  until shot && "$SCALED_SHOT" "$work/shot.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT" 4 128 32 \
    "$work/world.xwd" "$work/logo.png" >"$work/check.out" 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no logo at 4x: $(cat "$work/check.out")"
    sleep 0.05
  done
  note "$(way): $(cat "$work/check.out")"
}

printf '20\n' | (cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" --shot "10=$work/logo.png") >/dev/null ||
  fail "the replay tool did not save the logo's frame"

# full_screen_room SECONDS: waits for the full-screen window to show stage one's room at 4x.
full_screen_room() {
  local deadline=$((SECONDS + $1))
  wait_geometry 10 1280 1024
  until shot && "$SCALED_SHOT" "$work/shot.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT" 4 128 32 \
    "$work/world.xwd" >"$work/check.out" 2>&1 &&
    "$SHOT_CHECK" "$work/world.xwd" 0 0 "$OSTREVANNE_ROOT/img" stage >>"$work/check.out"; do
    [ "$SECONDS" -lt "$deadline" ] || fail "no room at 4x: $(cat "$work/check.out")"
    sleep 0.05
  done
  note "$(way): $(tr '\n' ' ' <"$work/check.out")"
}

start() {
  start_game "$OSTREVANNE_ROOT" "$@" --fullscreen
  wait_window 60
}

case "$case_name" in
  segments)
    start "$GAME"
    full_screen_logo
    first="$(picture_segment)"
    note "F11 to the 512x480 window: the picture's segment goes, one of the window's own comes"
    press F11
    wait_geometry 10 512 480
    deadline=$((SECONDS + 10))
    while segments "$game_pid" | awk '{ print $1 }' | grep -qx "$first" ||
      [ -z "$(segments "$game_pid" | awk -v bytes=$((512 * 480 * 4)) '$2 == bytes')" ]; do
      [ "$SECONDS" -lt "$deadline" ] ||
        fail "segment $first outlived full screen, or the window has none of its own: $(segments "$game_pid")"
      sleep 0.1
    done
    note "F11 again: a new one"
    press F11
    wait_geometry 10 1280 1024
    second="$(picture_segment)"
    [ "$second" != "$first" ] || fail "full screen again kept segment $first"
    pid="$game_pid"
    key_down Escape
    wait_exit 10
    key_up Escape
    [ "$status" = 0 ] || fail "the game ended with status $status on Escape"
    no_segments_of "$pid" 5
    no_reports "$work/game.err"
    ;;
  killed)
    start "$GAME"
    full_screen_logo
    picture_segment >/dev/null
    pid="$game_pid"
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    game_pid=""
    no_segments_of "$pid" 5
    note "none left after kill -9"
    ;;
  unattached)
    # In an IPC namespace of its own the game's segment ids mean nothing to the server,
    # which refuses the attach with an X error.
    unshare --ipc true 2>/dev/null || fail "unshare --ipc is not allowed here (it needs root)"
    start unshare --ipc "$GAME"
    full_screen_logo
    grep -q '"x-render"' <<<"$(way)" || fail "a refused attach did not fall back to XRender: $(way)"
    key_down Escape
    wait_exit 10
    key_up Escape
    [ "$status" = 0 ] || fail "the game ended with status $status on Escape"
    no_reports "$work/game.err"
    ;;
  resumed)
    # The sign is drawn with OpenGL over what X put; the room's rows that stand still must
    # be put again when the game goes on, or the sign stays on them.
    start "$GAME"
    key_down Return
    full_screen_room 20
    key_up Return
    xdotool windowfocus --sync "$win"
    press p
    deadline=$((SECONDS + 10))
    while shot && "$SCALED_SHOT" "$work/shot.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT" 4 128 32 \
      "$work/world.xwd" >"$work/check.out" 2>&1 &&
      "$SHOT_CHECK" "$work/world.xwd" 0 0 "$OSTREVANNE_ROOT/img" stage >>"$work/check.out"; do
      [ "$SECONDS" -lt "$deadline" ] || fail "the pause sign did not show over the room"
      sleep 0.05
    done
    press p
    full_screen_room 10
    key_down Escape
    wait_exit 10
    key_up Escape
    ;;
  uncovered)
    # Stage one's room stands still but for the actors' rows, so most rows are never put
    # again unless the game sees the expose. The other window is there first, under the
    # game's, and raised over it in the room.
    xclock -geometry 900x700+200+100 &
    clock=$!
    deadline=$((SECONDS + 10))
    until clock_win="$(xdotool search --name '^xclock$' 2>/dev/null | head -n 1)" && [ -n "$clock_win" ]; do
      [ "$SECONDS" -lt "$deadline" ] || fail "xclock's window did not appear"
      sleep 0.05
    done
    start "$GAME"
    key_down Return
    full_screen_room 20
    key_up Return
    xdotool windowraise "$clock_win"
    sleep 0.3
    kill "$clock"
    wait "$clock" 2>/dev/null || true
    full_screen_room 10
    key_down Escape
    wait_exit 10
    key_up Escape
    ;;
  *) fail "unknown case $case_name" ;;
esac
note "ok"
