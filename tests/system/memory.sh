#!/usr/bin/env bash
# memory.sh FIRST LAST: one replay run of random keys, resident memory read after FIRST and
# after LAST passes; they must lie within 2 MiB of each other. (In the plain build: the
# sanitizer's quarantine of freed memory would grow on its own.)
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${REPLAY:?}" "${FIXTURE:?}" "${SOAK_WATCH:?}"

# memory.sh script-line: a script of one line of 64 MiB, the most a script may hold, of
# over 30 million keys, is read by the replay tool in 400 MB of address space (it once took
# 1.2 GB); it is parsed whole, then the tool stops for want of a display.
if [ "$1" = script-line ]; then
  { printf 1; head -c $((64 * 1024 * 1024 - 2)) < <(yes ' A' | tr -d '\n'); echo; } >"$work/line"
  [ "$(stat -c %s "$work/line")" = $((64 * 1024 * 1024)) ] || fail "the script is not 64 MiB"
  status=0
  (ulimit -v 400000 && unset DISPLAY && run_game "$REPLAY" "$work/line") >"$work/out" \
    2>"$work/err" || status=$?
  [ "$status" = 1 ] && grep -q "no X display" "$work/err" ||
    fail "status $status: $(head -c 600 "$work/err")"
  note ok
  exit 0
fi

first="$1"
last="$2"
# A few passes more than LAST, so that the run is still going when LAST is read.
"$FIXTURE" keys 1 $((last + 2000)) >"$work/script"
status=0
run_game "$SOAK_WATCH" --rss-at "$first" --rss-at "$last" -- "$REPLAY" "$work/script" \
  >"$work/watch" 2>"$work/err" || status=$?
[ "$status" = 0 ] || fail "status $status: $(tail -n 20 "$work/err")"
at_first="$(sed -n "s/^rss $first //p" "$work/watch")"
at_last="$(sed -n "s/^rss $last //p" "$work/watch")"
[ -n "$at_first" ] && [ -n "$at_last" ] || fail "no reading: $(cat "$work/watch")"
growth=$((at_last - at_first))
note "resident: $at_first KiB after $first passes, $at_last KiB after $last ($growth KiB)"
[ "${growth#-}" -le 2048 ] || fail "resident memory moved by $growth KiB"
note ok
