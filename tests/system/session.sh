#!/usr/bin/env bash
# A whole session through the real game and its recording:
#   - a session of over 20 seconds played with real keys, held through the title screen and
#     stage one, with --record and --trace; the recording's header, and its passes against
#     the trace's
#   - the recording replayed by ostrevanne-replay and by ostrevanne --replay: the live trace
#     again, line for line
#   - P pauses and resumes on the title screen and in stage one: no pass while paused
#   - another window taking the focus pauses the game, keys held there count for nothing,
#     and the game stays paused when the focus comes back, until P
#   - the session with those pauses replays to its live trace
#   - bad --record, --trace and --replay paths and scripts: exit 2, one line on stderr
#   - A and S at their physical places under a Cyrillic layout, as under a Latin one, and
#     after the layout changed while playing
# States are waited for in the live trace (flushed twice a second), each with a deadline.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}"

clock_pid=""
stop_clock() {
  if [ -n "$clock_pid" ]; then
    kill "$clock_pid" 2>/dev/null || true
    wait "$clock_pid" 2>/dev/null || true
    clock_pid=""
  fi
}
trap 'stop_clock; cleanup' EXIT

live=""  # the trace the live-trace helpers of lib.sh read

# field TICK PATH: one value of the record of pass TICK.
field() {
  jq -R -c "fromjson? | select(.tick == $1) | $2" "$live"
}

# at_rest: the hero stands on the floor, not thrusting nor crouching.
at_rest='.player.onGround and .player.vx == 0 and (.player.attacking | not) and (.player.crouching | not)'

# script_passes FILE: the number of passes in a script.
script_passes() {
  awk '!/^[[:space:]]*(#|$)/ { n += $1 } END { print n + 0 }' "$1"
}

# has_run FILE KEY...: some line of the script holds all the KEYs.
has_run() {
  local file="$1"
  shift
  awk -v want="$*" '
    /^[[:space:]]*#/ { next }
    { delete held; for (i = 2; i <= NF; i++) held[$i] = 1
      n = split(want, keys, " "); ok = 1
      for (i = 1; i <= n; i++) if (!(keys[i] in held)) ok = 0
      if (ok) { found = 1; exit } }
    END { exit found ? 0 : 1 }' "$file"
}

# still_for SECONDS: once the passes stop (within 10 s), none runs for SECONDS (the game is
# paused); sets seen to the last pass. A pause writes out the passes before it, so the
# trace is complete while it lasts.
still_for() {
  local before after deadline=$((SECONDS + 10))
  before="$(now_tick)"
  while sleep 0.5 && [ "$(now_tick)" != "$before" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the passes did not stop"
    before="$(now_tick)"
  done
  sleep "$1"
  after="$(now_tick)"
  game_alive || fail "the game ended while paused"
  [ "$after" = "$before" ] || fail "passes $before to $after ran while the game was paused"
  seen="$after"
}

game_status() {
  wait_exit "$1"
  no_reports "$work/game.err"
}

# --- the session -----------------------------------------------------------------------
rec="$work/session.script"
live="$work/live.trace"
day_before="$(date -u +%F)"
note "the session: title screen"
start_game "$OSTREVANNE_ROOT" "$GAME" --record "$rec" --trace "$live"
wait_window 60
game_win="$win"
wait_for 30 0 '.title.titleTicks > 0'
note "the splash is over at pass $seen"

note "P pauses the title screen, and P again resumes it"
press p
still_for 1.5
paused_at="$seen"
press p
wait_for 10 "$paused_at" '.level == 0'
note "paused after pass $paused_at, running again"

# Right is held on the title screen (where it does nothing) and on into stage one.
key_down Right
since="$(now_tick)"
wait_for 10 "$((since + 30))" '.level == 0'
key_down Return
wait_for 10 "$since" '.level == 1'
entered="$seen"
key_up Return
wait_for 10 "$entered" '.player.walking and .player.facingRight and .player.vx > 0'
note "stage one at pass $entered, walking right at pass $seen"

note "a thrust while walking"
key_down a
wait_for 10 "$seen" '.player.attacking'
key_up a
key_up Right
wait_for 10 "$seen" "$at_rest"

note "a jump with its boost: S held through the rise"
key_down s
wait_for 10 "$seen" '.player.onGround | not'
wait_for 10 "$seen" '.player.jumpBoosted'
boosted="$seen"
# The boost speeds the rise up again: the speed upward grows on that pass.
rise="$(field "$((boosted - 1))" .player.vy) $(field "$boosted" .player.vy)"
read -r before after <<<"$rise"
jq -en "$after < $before and $before < 0" >/dev/null ||
  fail "the boost at pass $boosted took vy from $before to $after"
wait_for 10 "$boosted" '.player.onGround'
key_up s
wait_for 10 "$seen" "$at_rest"
note "boosted at pass $boosted, landed at pass $seen"

note "a crouch, and a low thrust in it"
key_down Down
wait_for 10 "$seen" '.player.crouching'
key_down a
wait_for 10 "$seen" '.player.crouching and .player.attacking'
key_up a
key_up Down
wait_for 10 "$seen" "$at_rest"

note "P pauses stage one: A held through the pause thrusts only once it is over"
press p
key_down a
still_for 1.5
paused_at="$seen"
[ "$(field "$paused_at" .player.attacking)" = false ] || fail "the hero thrust before the pause"
press p
wait_for 10 "$paused_at" '.player.attacking'
key_up a
wait_for 10 "$seen" "$at_rest"

note "Left walks the hero away from the wall on the right; both arrows stop him"
key_down Left
wait_for 10 "$seen" '.player.walking and (.player.facingRight | not)'
wait_for 10 "$seen" '.player.x < 110'
key_down Right
wait_for 10 "$seen" '(.player.walking | not) and .player.onGround'
key_up Right
key_up Left
# Over 20 seconds of play before the focus moves away, and room to walk right.
wait_for 60 1250 "$at_rest and (.player.blockedRight | not) and .player.x < 116"

note "another window takes the focus: the game pauses, and held Escape and Right count for nothing"
xclock -geometry 100x100+600+0 >/dev/null 2>&1 &
clock_pid=$!
deadline=$((SECONDS + 20))
clock_win=""
while [ -z "$clock_win" ]; do
  [ "$SECONDS" -lt "$deadline" ] || fail "xclock's window did not appear"
  clock_win="$(xdotool search --class xclock 2>/dev/null | head -n 1 || true)"
  [ -n "$clock_win" ] || sleep 0.1
done
xdotool windowfocus --sync "$clock_win"
[ "$(xdotool getwindowfocus)" = "$clock_win" ] || fail "xclock did not get the focus"
key_down Right
key_down Escape
still_for 2
held_at="$seen"
game_alive || fail "Escape held in another window ended the game"
key_up Escape
key_up Right
still_x="$(field "$held_at" .player.x)"
[ "$(field "$held_at" .open)" = true ] || fail "the window closed with the focus away"

note "the focus back: still paused until P; then Right walks again, Escape quits"
xdotool windowfocus --sync "$game_win"
still_for 1.5
[ "$seen" = "$held_at" ] || fail "passes ran between the focus going and coming back"
press p
back="$held_at"
key_down Right
wait_for 10 "$back" ".player.x > $still_x + 8"
key_up Right
stop_clock
key_down Escape
game_status 10
key_up Escape
[ "$status" = 0 ] || fail "the session ended with status $status on Escape"
day_after="$(date -u +%F)"

note "the recording's header and length"
version="$(run_game "$GAME" --version)"
[[ "$version" =~ ^ostrevanne\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$version'"
head -n 1 "$rec" | grep -qE "^# $version session, recorded ($day_before|$day_after) [0-9]{2}:[0-9]{2}:[0-9]{2} UTC\$" ||
  fail "the recording's first line is '$(head -n 1 "$rec")'"
sed -n 2p "$rec" | grep -q '^#' || fail "the recording's second line is not a comment"
recorded="$(script_passes "$rec")"
traced="$(wc -l <"$live")"
last="$(tail -n 1 "$live" | jq -c '[.tick, .open]')"
[ "$recorded" = "$traced" ] || fail "the recording holds $recorded passes, the trace $traced"
[ "$last" = "[$traced,false]" ] || fail "the trace's last record is $last, of $traced lines"
[ "$recorded" -ge 1200 ] || fail "the session lasted only $recorded passes"
last_run="$(grep -v '^#' "$rec" | tail -n 1)"
[[ "$last_run" == *Escape* ]] || fail "the recording's last run is '$last_run'"
note "its header and checks: the version, the data, every 60th pass and the last"
sed -n 3p "$rec" | grep -qx "#@ version ${version#ostrevanne }" || fail "line 3 is '$(sed -n 3p "$rec")'"
sed -n 4p "$rec" | grep -qE '^#@ data fnv1a64 [0-9a-f]{16}$' || fail "line 4 is '$(sed -n 4p "$rec")'"
checked="$(sed -n 's/^#@ check //p' "$rec" | jq -c .tick | tr '\n' ' ')"
wanted="$(seq 60 60 "$recorded" | tr '\n' ' ')"
[ "$((recorded % 60))" = 0 ] || wanted+="$recorded "
[ "$checked" = "$wanted" ] || fail "the recording checks passes $checked"
for tick in 60 "$recorded"; do
  [ "$(grep -F "#@ check {\"tick\":$tick," "$rec" | cut -c10-)" = "$(sed -n "${tick}p" "$live")" ] ||
    fail "the check of pass $tick is not the trace's record"
done
# The Escape held in xclock's window is not in it.
early="$(grep -vE '^[[:space:]]*#' "$rec" | sed '$d' | grep -nw Escape || true)"
[ -z "$early" ] || fail "the recording holds Escape before its end: $early"
for keys in "Return Right" "A Right" "S" "A Down" "Left Right" "Escape"; do
  # shellcheck disable=SC2086  # the keys are words
  has_run "$rec" $keys || fail "no line of the recording holds $keys"
done
note "$recorded passes, recorded and traced"

note "ostrevanne-replay of the recording prints the live trace"
status=0
# From the folder with the pictures: the splash's records show the stars picture's size.
(cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" "$rec") >"$work/tool.trace" 2>"$work/tool.err" || status=$?
no_reports "$work/tool.err"
[ "$status" = 0 ] || fail "ostrevanne-replay: status $status: $(head -n 3 "$work/tool.err")"
if ! cmp -s "$live" "$work/tool.trace"; then
  diff "$live" "$work/tool.trace" | head -c 2000 >&2
  fail "ostrevanne-replay's trace differs from the live one"
fi

note "ostrevanne --replay of the recording traces it again"
start_game "$OSTREVANNE_ROOT" "$GAME" --replay "$rec" --trace "$work/game-replay.trace"
wait_window 60
game_status 300
[ "$status" = 0 ] || fail "ostrevanne --replay ended with status $status"
if ! cmp -s "$live" "$work/game-replay.trace"; then
  diff "$live" "$work/game-replay.trace" | head -c 2000 >&2
  fail "ostrevanne --replay's trace differs from the live one"
fi

# --- bad paths and scripts ---------------------------------------------------------------
# Each case runs with the display and without it: a game that opened its window before
# the check would end with 1 there, for want of a display.
note "bad paths and scripts: exit 2 and one line, before any window"
printf '5 Right\n' >"$work/good.script"
printf '1 Return\n5 Jump\n' >"$work/unknown-key.script"
printf '0 Right\n' >"$work/zero.script"
printf '10000001\n' >"$work/too-long.script"
printf '5 Right # walk\n' >"$work/comment.script"
printf '\x01\xff\x00 A\n' >"$work/binary.script"
printf -- '-3 A\n' >"$work/negative.script"
cases=(
  "--record|$work/no-such-folder/r.script"
  "--record|$work"
  "--trace|$work/no-such-folder/t.trace"
  "--trace|$work"
  "--replay|$work/no-such.script"
  "--replay|$work"
  "--replay|$work/unknown-key.script"
  "--replay|$work/zero.script"
  "--replay|$work/too-long.script"
  "--replay|$work/comment.script"
  "--replay|$work/binary.script"
  "--replay|$work/negative.script"
)
if [ "$(id -u)" != 0 ]; then
  cp "$work/good.script" "$work/locked.script"
  chmod 000 "$work/locked.script"
  cases+=("--replay|$work/locked.script")
fi
for c in "${cases[@]}"; do
  option="${c%%|*}"
  path="${c#*|}"
  for display in "$DISPLAY" ""; do
    status=0
    (cd "$OSTREVANNE_ROOT" && DISPLAY="$display" run_game timeout 30 "$GAME" "$option" "$path") \
      >"$work/bad.out" 2>"$work/bad.err" || status=$?
    no_reports "$work/bad.err"
    lines="$(wc -l <"$work/bad.err")"
    [ "$status" = 2 ] && [ "$lines" = 1 ] && [ ! -s "$work/bad.out" ] ||
      fail "$option $path (DISPLAY '$display'): status $status, $lines lines on stderr: $(head -c 400 "$work/bad.err")"
    grep -q -- "$option" "$work/bad.err" || fail "$option $path: the line does not name $option"
    [ ! -e "$work/no-such-folder" ] || fail "$option $path made the missing folder"
  done
  note "$option $(basename "$path"): $(cat "$work/bad.err")"
done

# --- layouts -----------------------------------------------------------------------------
# keycode NAME: the keycode at the place XKB names NAME (AC01 is where A sits on a Latin
# keyboard).
keycode() {
  xkbcomp -xkb "$DISPLAY" - 2>/dev/null | sed -nE "s/^[[:space:]]*<$1>[[:space:]]*=[[:space:]]*([0-9]+);.*/\\1/p" |
    head -n 1
}

# into_stage: the game started with --trace $live, into stage one, the hero at rest.
into_stage() {
  start_game "$OSTREVANNE_ROOT" "$GAME" --trace "$live"
  wait_window 60
  key_down Return
  wait_for 20 0 '.level == 1'
  key_up Return
  wait_for 10 "$seen" "$at_rest"
}

# thrust_and_jump KEY_A KEY_S WHAT: KEY_A thrusts and KEY_S jumps, then Escape ends the game
# with status 0; WHAT names the case.
thrust_and_jump() {
  xdotool keydown --delay 0 "$1"
  wait_for 10 "$seen" '.player.attacking'
  xdotool keyup --delay 0 "$1"
  wait_for 10 "$seen" "$at_rest"
  xdotool keydown --delay 0 "$2"
  wait_for 10 "$seen" '(.player.onGround | not) and .player.vy < 0'
  xdotool keyup --delay 0 "$2"
  wait_for 10 "$seen" "$at_rest"
  key_down Escape
  game_status 10
  key_up Escape
  [ "$status" = 0 ] || fail "$3: the game ended with status $status on Escape"
}

for layout in us ru; do
  note "layout $layout: A and S by their places"
  setxkbmap "$layout" || fail "setxkbmap $layout failed"
  place_a="$(keycode AC01)"
  place_s="$(keycode AC02)"
  [ -n "$place_a" ] && [ -n "$place_s" ] || fail "no keycodes for AC01 and AC02 under $layout"
  letters="$(xkbcomp -xkb "$DISPLAY" - 2>/dev/null | grep -A 3 'key <AC01>' | tr -s ' \n' ' ')"
  case "$layout" in
    us) [[ "$letters" == *"[ a, A ]"* ]] || fail "under us, AC01 is: $letters" ;;
    ru) [[ "$letters" == *Cyrillic_ef* && "$letters" != *"[ a, A ]"* ]] ||
      fail "under ru, AC01 is: $letters" ;;
  esac
  live="$work/layout-$layout.trace"
  into_stage
  thrust_and_jump "$place_a" "$place_s" "layout $layout"
done
# The layout changed while the game plays, from FROM to TO: A and S then work where TO has
# them (the keys labelled A and S under a Latin layout, their places under a Cyrillic one),
# as they would have after a start under TO.
for change in "us ru" "ru fr"; do
  read -r from to <<<"$change"
  note "layout $from, then $to while playing"
  setxkbmap "$from" || fail "setxkbmap $from failed"
  live="$work/change-$from-$to.trace"
  into_stage
  setxkbmap "$to" || fail "setxkbmap $to failed"
  case "$to" in
    ru) key_a="$(keycode AC01)" key_s="$(keycode AC02)" ;;
    *) key_a=a key_s=s ;;
  esac
  # A moment for the change to reach the game before the keys come.
  sleep 0.3
  thrust_and_jump "$key_a" "$key_s" "layout $from to $to"
done
setxkbmap us
note "ok"
