#!/usr/bin/env bash
# The game and the replay tool on X screens of 8, 16 and 24 bits a pixel, each a private
# Xvfb of its own of 1280x1024. Below 16 bits neither can run: one line on standard error
# saying why, status 1, before any window. At 16 and 24 (the control) the game opens its
# window, draws the splash and the title, goes to full screen and back on F11 and quits on
# Escape with status 0; the replay tool traces and draws what it does at 24.
#   depth.sh                 every depth: the reference replay here, then each screen
#   depth.sh at DEPTH DIR    the cases of DEPTH, on the screen this runs on; DIR holds the
#                            reference replay's trace and frames
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}" "${SHOT_CHECK:?}" "${SCALED_SHOT:?}"
img="$OSTREVANNE_ROOT/img"
group="${1:-all}"

# DEPTH PROGRAM STATUS LINE: what each program does on a screen of DEPTH bits; LINE is its
# one line on standard error, or "-" for a run that goes on (and says nothing of its own).
cases=(
  "8 game 1 ostrevanne: cannot open the game window: the display has 8 bits a pixel; it needs 16 or more"
  "8 replay 1 ostrevanne-replay: cannot run: the display has 8 bits a pixel; it needs 16 or more"
  "16 game 0 -"
  "16 replay 0 -"
  "24 game 0 -"
  "24 replay 0 -"
)

# The splash, the title, and stage one with walking and a jump; frames of the logo and of
# the stage.
script=$'300\n1 Return\n60\n40 Right\n5 Right A\n30 Right\n1 Escape\n'
frames=(logo:100 stage:420)

# bounded SECONDS COMMAND...: runs a game program as run_game does, stopped after SECONDS.
bounded() {
  local seconds="$1"
  shift
  timeout -k 2 "$seconds" "${preloaded[@]}" "$@"
}

# replay DIR: the script through the replay tool, its trace and frames into DIR; sets
# status.
replay() {
  local frame shots=()
  for frame in "${frames[@]}"; do
    shots+=(--shot "${frame#*:}=$1/${frame%:*}.png")
  done
  status=0
  (cd "$OSTREVANNE_ROOT" && bounded 30 "$REPLAY" "${shots[@]}" <<<"$script") \
    >"$1/trace" 2>"$1/err" || status=$?
}

if [ "$group" = all ]; then
  mkdir "$work/reference"
  replay "$work/reference"
  [ "$status" = 0 ] || fail "the reference replay: status $status: $(cat "$work/reference/err")"
  failed=""
  for depth in 8 16 24; do
    note "on a ${depth}-bit screen"
    XVFB_SCREEN="1280x1024x$depth" "$OSTREVANNE_ROOT/scripts/with-xvfb" \
      bash "${BASH_SOURCE[0]}" at "$depth" "$work/reference" || failed+=" $depth"
  done
  [ -z "$failed" ] || fail "on the screens of$failed bits"
  note "ok"
  exit 0
fi
[ "$group" = at ] || fail "usage: depth.sh [at DEPTH DIR]"
depth="$2"
reference="$3"

seen="$(xdpyinfo | sed -n 's/^ *depth of root window: *\([0-9]*\) planes$/\1/p')"
[ "$seen" = "$depth" ] || fail "the screen is of ${seen:-unknown} bits, not $depth"

# shot: the window's own picture, at 0,0 of the dump. xwd's picture of the whole screen
# gets a 16-bit screen's colours wrong where a window has a visual other than the root's,
# as the game's has.
shot() {
  local geometry
  geometry="$(xdotool getwindowgeometry --shell "$win")" || fail "the window is gone"
  eval "$(grep -E '^(WIDTH|HEIGHT)=[0-9]+$' <<<"$geometry")"
  X=0 Y=0
  xwd -id "$win" -silent -out "$work/shot.xwd" || fail "no picture of the window"
}

# own_lines FILE: what FILE holds of the programs' own lines, or of the X library's errors.
own_lines() { grep -E '^(ostrevanne|X Error)' "$1" || true; }

# world_at K LEFT TOP WHAT: the window, full screen, shows the world at K at LEFT,TOP with
# WHAT (a check of the shot judge) in it.
world_at() {
  local deadline=$((SECONDS + 10))
  while :; do
    game_alive || fail "the game ended while waiting for '$4' at ${1}x"
    shot
    if "$SCALED_SHOT" "$work/shot.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT" "$1" "$2" "$3" \
      "$work/world.xwd" >"$work/check.out" 2>&1 &&
      "$SHOT_CHECK" "$work/world.xwd" 0 0 "$img" "$4" >>"$work/check.out"; then
      note "seen full screen: $4 at ${1}x"
      return 0
    fi
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "'$4' at ${1}x not seen within 10 s; last judgement: $(cat "$work/check.out")"
    sleep 0.05
  done
}

game_runs() {
  start_game "$OSTREVANNE_ROOT" "$GAME"
  wait_window 20
  wait_geometry 5 512 480
  poll_for 10 "$img" logo
  poll_for 20 "$img" title
  press F11
  wait_geometry 10 1280 1024
  world_at 4 128 32 title
  press F11
  wait_geometry 10 512 480
  poll_for 10 "$img" title
  quit_with_escape "at this depth"
  no_reports "$work/game.err"
  [ -z "$(own_lines "$work/game.err")" ] || fail "the game said: $(own_lines "$work/game.err")"
}

replay_runs() {
  replay "$work"
  [ "$status" = 0 ] || fail "status $status: $(cat "$work/err")"
  no_reports "$work/err"
  [ ! -s "$work/err" ] || fail "the replay said: $(cat "$work/err")"
  if ! cmp -s "$reference/trace" "$work/trace"; then
    diff "$reference/trace" "$work/trace" | head -n 6 >&2
    fail "the trace differs from the 24-bit one"
  fi
  local frame
  for frame in "${frames[@]}"; do
    cmp -s "$reference/${frame%:*}.png" "$work/${frame%:*}.png" ||
      fail "the frame ${frame%:*} differs from the 24-bit one"
  done
  note "the trace ($(wc -l <"$work/trace") passes) and the frames as at 24 bits"
}

# cannot_run PROGRAM LINE: PROGRAM ends with status 1 and LINE alone on standard error.
cannot_run() {
  local out="$work/out" err="$work/err"
  status=0
  if [ "$1" = game ]; then
    (cd "$work" && bounded 10 "$GAME") >"$out" 2>"$err" || status=$?
  else
    (cd "$work" && bounded 10 "$REPLAY" <<<"$script") >"$out" 2>"$err" || status=$?
  fi
  case "$status" in 124 | 137) fail "$1 still ran after 10 s" ;; esac
  [ "$status" = 1 ] || fail "$1: status $status; stderr: $(head -c 2000 "$err")"
  [ "$(wc -l <"$err")" = 1 ] || fail "$1: stderr is not one line: $(head -c 2000 "$err")"
  [ "$(cat "$err")" = "$2" ] || fail "$1: stderr '$(cat "$err")'"
  [ ! -s "$out" ] || fail "$1 wrote to standard output"
  note "$1: status 1, '$2'"
}

for entry in "${cases[@]}"; do
  read -r at program expected line <<<"$entry"
  [ "$at" = "$depth" ] || continue
  if [ "$expected" != 0 ]; then
    [ "$expected" = 1 ] || fail "no such case: $entry"
    cannot_run "$program" "$line"
  elif [ "$program" = game ]; then
    game_runs
  else
    replay_runs
  fi
done
note "ok"
