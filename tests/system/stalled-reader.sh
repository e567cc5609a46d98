#!/usr/bin/env bash
# A trace into a pipe whose reader holds it and never reads, as `| (sleep 1000)` or a
# `less` that stopped scrolling does:
#   game     the window keeps answering (the recording grows, F12 saves); Escape, the close
#            button, SIGTERM and SIGINT each end it; the recording keeps every pass; one
#            line says after which pass the trace was cut, and what the reader finds in the
#            pipe is whole records up to that pass, the replay's own
#   replay   SIGTERM and SIGINT end the replay tool waiting on such a reader, with the same
#            line and the same whole records
#   readers  a reader that reads gets the trace byte for byte as a file does, from both
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}" "${CLOSE_WINDOW:?}"
export ALSOFT_DRIVERS=null
unset DBUS_SESSION_BUS_ADDRESS XDG_PICTURES_DIR

fifo="$work/fifo"
got="$work/got.jsonl"

said() { grep -E '^ostrevanne(-replay)?: ' "$work/game.err" || true; }
passes() { awk '!/^[[:space:]]*(#|$)/ { n += $1 } END { print n + 0 }' "$1"; }

# stalled_reader: a reader that holds the FIFO and reads nothing until wake_reader, then
# everything left, into $got.
stalled_reader() {
  rm -f "$fifo" "$got" "$work/go"
  mkfifo "$fifo"
  (
    while [ ! -e "$work/go" ]; do sleep 0.05; done
    cat >"$got"
  ) <"$fifo" &
  reader_pid=$!
  beside_pids+=("$reader_pid")
}
wake_reader() {
  touch "$work/go"
  wait "$reader_pid" || fail "the reader failed"
}

# cut_where PROGRAM: the pass its one line names as the trace's last; fails unless that
# line is all the program said.
cut_where() {
  local line
  line="$(said | grep -v ': screenshot saved to ' || true)"
  [[ "$line" =~ ^$1:\ trace\ cut\ after\ pass\ ([0-9]+):\ nothing\ read\ from\ it ]] ||
    fail "the line is not the cut's: $line"
  echo "${BASH_REMATCH[1]}"
}

# whole_records_to N REFERENCE: what the reader found is the first N records of the
# trace REFERENCE, byte for byte.
whole_records_to() {
  [ "$1" -gt 0 ] || fail "the pipe took no record at all"
  head -n "$1" "$2" | cmp -s - "$got" ||
    fail "the reader's $(wc -l <"$got") records are not the first $1 of the trace"
}

recorded_past() { [ "$(passes "$work/rec.txt")" -gt "$1" ]; }
saved_one() { [ -n "$(saved_files)" ]; }

game() {
  local way
  for way in Escape close TERM INT; do
    stalled_reader
    rm -f "$work/rec.txt"
    (cd "$OSTREVANNE_ROOT" && exec "${preloaded[@]}" "$GAME" --trace - --record "$work/rec.txt") \
      >"$fifo" 2>"$work/game.err" &
    game_pid=$!
    wait_window 60
    focus_window "$win"
    press Return
    key_down Right
    # Far past what the pipe holds (some 35 passes of the title).
    within 60 "the recording stopped growing at $(passes "$work/rec.txt") passes" recorded_past 600
    key_up Right
    if [ "$way" = Escape ]; then
      press F12
      within 20 "F12 saved nothing" saved_one
      within 20 "the recording stopped growing after F12" recorded_past "$(passes "$work/rec.txt")"
    fi
    case "$way" in
      Escape) key_down Escape ;;
      close) "$CLOSE_WINDOW" "$win" || fail "could not send the close request" ;;
      *) kill -s "$way" "$game_pid" ;;
    esac
    wait_exit 10
    [ "$way" != Escape ] || key_up Escape
    no_reports "$work/game.err"
    case "$way" in
      Escape | close) [ "$status" = 1 ] || fail "$way: status $status" ;;
      *) [ "$status" = $((128 + $(kill -l "$way"))) ] || fail "SIG$way: status $status" ;;
    esac
    local cut
    cut="$(cut_where ostrevanne)"
    wake_reader
    # The recording has every pass, and its replay begins as the reader's records.
    (cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" "$work/rec.txt") >"$work/replayed.jsonl" ||
      fail "$way: the recording does not replay"
    [ "$(passes "$work/rec.txt")" -gt "$cut" ] || fail "$way: the recording holds $(passes "$work/rec.txt") passes"
    whole_records_to "$cut" "$work/replayed.jsonl"
    note "$way: status $status; $(passes "$work/rec.txt") passes recorded, the trace cut after $cut"
  done
}

replay() {
  local signal
  printf '1 Return\n1000000 Right\n' >"$work/long.txt"
  (cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" "$work/long.txt" | head -n 20000) >"$work/reference.jsonl" || true
  for signal in TERM INT; do
    stalled_reader
    (cd "$OSTREVANNE_ROOT" && exec "${preloaded[@]}" "$REPLAY" "$work/long.txt") >"$fifo" \
      2>"$work/game.err" &
    game_pid=$!
    # Once the pipe and the tool's queue are full, it uses no more time.
    local before="" now
    within 120 "the replay tool never waited on its reader" eval \
      'now="$(awk "{ print \$14 + \$15 }" "/proc/$game_pid/stat")"; [ "$now" = "$before" ] || { before="$now"; sleep 0.5; false; }'
    kill -s "$signal" "$game_pid"
    wait_exit 10
    no_reports "$work/game.err"
    [ "$status" = $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: status $status; $(said)"
    local cut
    cut="$(cut_where ostrevanne-replay)"
    wake_reader
    [ "$cut" -le 20000 ] || fail "the tool ran $cut passes ahead of its reader"
    whole_records_to "$cut" "$work/reference.jsonl"
    note "SIG$signal: status $status, the trace cut after $cut"
  done
}

readers() {
  local script="$OSTREVANNE_ROOT/tests/scripts/kill-enemy.txt"
  (cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" "$script") >"$work/file.jsonl" ||
    fail "the replay tool failed into a file"
  (cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" "$script" | cat >"$work/pipe.jsonl") ||
    fail "the replay tool failed into a pipe"
  cmp -s "$work/file.jsonl" "$work/pipe.jsonl" || fail "the replay tool's trace differs in a pipe"
  (cd "$OSTREVANNE_ROOT" && run_game_for 120 "$GAME" --replay "$script" --trace - | cat >"$work/live.jsonl") ||
    fail "the game failed into a pipe"
  cmp -s "$work/file.jsonl" "$work/live.jsonl" || fail "the game's trace in a pipe is not the replay's"
  note "$(wc -l <"$work/file.jsonl") records, the same in a file and through pipes"
}

case "${1:-}" in
  game) game ;;
  replay) replay ;;
  readers) readers ;;
  *) fail "usage: stalled-reader.sh game|replay|readers" ;;
esac
note ok
