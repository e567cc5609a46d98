#!/usr/bin/env bash
# soak.sh TICKS START...: for each START, a random key script of TICKS passes (from
# ostrevanne-fixture) through the replay tool. In the sanitizer build every address, leak or
# undefined-behaviour report fails it. Prints the passes per second of each run.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${REPLAY:?}" "${FIXTURE:?}" "${SOAK_WATCH:?}"

ticks="$1"
shift
# Frames are drawn only for the passes whose picture is saved: save one every 5000 passes,
# so that the drawing of every phase runs too (each a file of its own: two frames may not
# share one).
shots=()
for ((n = 5000; n <= ticks; n += 5000)); do
  shots+=(--shot "$n=$work/frame-$n.png")
done
total=0
started=$SECONDS
for start in "$@"; do
  "$FIXTURE" keys "$start" "$ticks" >"$work/script"
  t0=$(date +%s%N)
  status=0
  run_game "$SOAK_WATCH" -- "$REPLAY" "${shots[@]}" "$work/script" >"$work/watch" 2>"$work/err" ||
    status=$?
  t1=$(date +%s%N)
  no_reports "$work/err"
  [ "$status" = 0 ] || fail "start $start: status $status: $(tail -n 20 "$work/err")"
  records="$(sed -n 's/^records //p' "$work/watch")"
  [ "$records" = "$ticks" ] || fail "start $start: $records records of $ticks passes"
  total=$((total + ticks))
  note "start $start: $ticks passes, $((ticks * 1000000000 / (t1 - t0 + 1))) passes/s"
done
note "ok: $total passes in $((SECONDS - started)) s"
