#!/usr/bin/env bash
# Memcheck on the plain build, with tests/system/valgrind.supp (system libraries only):
#   valgrind.sh replay   a few thousand passes of the replay tool through every phase, with
#                        frames drawn; its trace must also equal the one without valgrind
#   valgrind.sh game     a short run of the real game: splash, Return, stage one, Escape
#                        (waiting out the splash for the title would treble its time)
# Any error or definite leak left after the suppressions fails the test.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
img="$OSTREVANNE_ROOT/img"

memcheck=(valgrind --tool=memcheck --error-exitcode=99 --leak-check=full
  --show-leak-kinds=definite --errors-for-leak-kinds=definite --keep-debuginfo=yes
  --num-callers=40 "--suppressions=$here/valgrind.supp")

replay() {
  cat >"$work/script" <<'SCRIPT'
230
1 Return
400 Right
20 S
5 A
5
5 A Down
300 Left S
2000 A Right
1 Escape
SCRIPT
  local shots=(--shot "100=$work/splash.png" --shot "220=$work/title.png"
    --shot "1500=$work/stage.png" --shot "2967=$work/close.png")
  status=0
  (cd "$OSTREVANNE_ROOT" && "${memcheck[@]}" "$REPLAY" "${shots[@]}" "$work/script") \
    >"$work/valgrind.trace" 2>"$work/valgrind.err" || status=$?
  grep -E "ERROR SUMMARY|definitely lost" "$work/valgrind.err" | sed 's/^==[0-9]*== */-- /'
  [ "$status" = 0 ] || { tail -n 80 "$work/valgrind.err" >&2; fail "memcheck: status $status"; }
  (cd "$OSTREVANNE_ROOT" && "$REPLAY" "$work/script") >"$work/plain.trace" 2>/dev/null
  cmp -s "$work/plain.trace" "$work/valgrind.trace" || fail "the trace under valgrind differs"
}

game() {
  start_game "$OSTREVANNE_ROOT" "${memcheck[@]}" "$GAME"
  # Every frame is drawn in software under valgrind: slow, but the game counts passes.
  wait_window 120
  poll_for 120 "$img" logo
  key_down Return
  poll_for 120 "$img" stage
  key_up Return
  key_down Right
  key_down a
  poll_for 60 "$img" stage
  key_up a
  key_up Right
  key_down Escape
  wait_exit 240
  key_up Escape
  grep -E "ERROR SUMMARY|definitely lost" "$work/game.err" | sed 's/^==[0-9]*== */-- /'
  [ "$status" = 0 ] || { tail -n 80 "$work/game.err" >&2; fail "memcheck: status $status"; }
}

case "${1:-}" in
  replay) replay ;;
  game) game ;;
  *) fail "usage: valgrind.sh replay|game" ;;
esac
note ok
