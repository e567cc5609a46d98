#!/usr/bin/env bash
# A game killed outright loses no pass its trace had shown: while it plays, the recording
# on disk grows by itself (a key held, no key changed), it is written out before the trace
# at every flush, so it never stands behind the trace's passes on disk; and after a kill
# what it holds is a valid script that replays to the live trace's records. How often the
# flushes come (SessionLog::kFlushEvery) is a figure of time, not judged here.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}"

rec="$work/rec.txt"
live="$work/live.jsonl"
start_game "$OSTREVANNE_ROOT" "$GAME" --record "$rec" --trace "$live"
wait_window 60

# whole FILE: the file's whole lines (a flush being written may end part way through one).
whole() {
  local text
  text="$(cat "$1" 2>/dev/null; echo .)"
  text="${text%.}"
  if [[ "$text" != *$'\n' ]]; then
    if [[ "$text" == *$'\n'* ]]; then
      text="${text%$'\n'*}"$'\n'
    else
      text=""
    fi
  fi
  printf '%s' "$text"
}
# lines FILE: whole lines written so far.
lines() { whole "$1" | wc -l; }
# passes FILE: the passes the whole lines of a script hold.
passes() { whole "$1" | awk '!/^#/ && NF { n += $1 } END { print n + 0 }'; }

key_down Right
deadline=$((SECONDS + 60))
while [ "$(passes "$rec")" -eq 0 ]; do
  game_alive || fail "the game ended before its first flush"
  [ "$SECONDS" -lt "$deadline" ] || fail "nothing was recorded within 60 s"
  sleep 0.05
done
# Five flushes while Right stays held, each waited for (a loaded machine may be slow to
# write one). At every look the trace is read first: whatever it shows, the recording,
# read after it, must hold at least as many passes.
last="$(passes "$rec")"
for flush in 1 2 3 4 5; do
  deadline=$((SECONDS + 30))
  while :; do
    traced="$(lines "$live")"
    now="$(passes "$rec")"
    [ "$now" -ge "$traced" ] || fail "the recording holds $now passes, the trace before it $traced"
    [ "$now" -le "$last" ] || break
    game_alive || fail "the game ended while its recording was watched"
    [ "$SECONDS" -lt "$deadline" ] || fail "the recording stood still at $now passes for 30 s"
    sleep 0.02
  done
  note "flush $flush: the recording holds $now passes, the trace $traced"
  last="$now"
done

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
