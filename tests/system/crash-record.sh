#!/usr/bin/env bash
# A game killed outright loses at most the last second of its recording: while it plays,
# the recording on disk grows at least once a second (keys held or not), and after a kill
# what it holds is a valid script that replays to the live trace's records.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}"

rec="$work/rec.txt"
live="$work/live.jsonl"
start_game "$OSTREVANNE_ROOT" "$GAME" --record "$rec" --trace "$live"
wait_window 60

# lines FILE: whole lines written so far.
lines() { { grep -c '' "$1" 2>/dev/null || true; } | tail -n 1; }
# passes FILE: the passes a script holds.
passes() { awk '!/^#/ && NF { n += $1 } END { print n + 0 }' "$1"; }

key_down Right
# Every tenth of a second for four seconds: the passes on disk, and the longest time they
# stood still.
deadline=$((SECONDS + 60))
while [ "$(passes "$rec")" -eq 0 ]; do
  game_alive || fail "the game ended before its first flush"
  [ "$SECONDS" -lt "$deadline" ] || fail "nothing was recorded within 60 s"
  sleep 0.05
done
last="$(passes "$rec")"
still=0
longest=0
for _ in $(seq 40); do
  sleep 0.1
  now="$(passes "$rec")"
  if [ "$now" -gt "$last" ]; then
    still=0
  else
    still=$((still + 1))
  fi
  [ "$still" -le "$longest" ] || longest="$still"
  last="$now"
done
note "over 4 s the recording on disk stood still for at most $longest tenths of a second"
# A flush is due every half second; a loaded machine may take longer to write it.
[ "$longest" -le 12 ] || fail "the recording stood still on disk for $longest tenths of a second"

reached="$(lines "$live")"
kill -KILL "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
key_up Right

held="$(passes "$rec")"
note "killed; the recording holds $held passes, the trace $reached"
[ "$held" -ge "$last" ] || fail "the recording lost passes it had on disk before the kill"
[ "$reached" -gt 0 ] || fail "nothing was traced"

# The recording's passes replay to the live trace's records, as far as both go.
(cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" "$rec") >"$work/replayed.jsonl" ||
  fail "the replay tool failed on the recording"
reached=$((reached < held ? reached : held))
head -n "$reached" "$live" >"$work/live-head.jsonl"
head -n "$reached" "$work/replayed.jsonl" >"$work/replayed-head.jsonl"
cmp -s "$work/live-head.jsonl" "$work/replayed-head.jsonl" ||
  fail "the recording does not replay to the live trace's first $reached records"
note "ok"
