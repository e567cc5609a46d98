#!/usr/bin/env bash
# memory.sh FIRST LAST: one replay run of random keys, resident memory read after FIRST and
# after LAST passes; they must lie within 2 MiB of each other. (In the plain build: the
# sanitizer's quarantine of freed memory would grow on its own.)
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${REPLAY:?}" "${FIXTURE:?}" "${SOAK_WATCH:?}"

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
