# Shared by the system tests' scripts, each of which runs under a private Xvfb of its own
# (scripts/with-xvfb): its key presses then reach only its own game, and the game's window
# is the only one on the screen.
#
# From the test's environment (set by CMakeLists.txt):
#   OSTREVANNE_ROOT   the source tree
#   GAME, REPLAY      the game and the replay tool of the build under test
#   INSTALLED_GAME, INSTALLED_REPLAY   the same, as built for installing (in installed/)
#   SHOT_CHECK, CLOSE_WINDOW, FIXTURE, SOAK_WATCH, COVER   the helper programs of this folder
#   GAME_PRELOAD      what the sanitizer build must preload into the game (empty otherwise);
#                     it goes on the game's and the replay's command only, never on the
#                     tools around them
# shellcheck disable=SC2034  # the globals set here are read by the scripts that source this
set -euo pipefail

: "${OSTREVANNE_ROOT:?}" "${DISPLAY:?}"
GAME_PRELOAD="${GAME_PRELOAD:-}"
# The command prefix that puts the preload on a game program's command, worked out once.
preloaded=(env)
[ -z "$GAME_PRELOAD" ] || preloaded=(env "LD_PRELOAD=$GAME_PRELOAD")

work="$(mktemp -d)"
# Every test starts from nothing: a home and XDG folders of its own, so that no settings or
# state of the machine's (nor of another test) reach the programs, and what the game
# remembers when it ends stays in this test's folder.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"
game_pid=""
cover_pid=""
# end_program PID: ends a program this test started, if it still runs.
end_program() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  uncover
  stop_beside
  if [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; then
    end_program "$game_pid"
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# trying SECONDS COMMAND...: runs COMMAND every 0.05 s until it succeeds; status 1 if it
# has not within SECONDS. Every wait of these tests goes through it (or within). COMMAND
# runs in this shell, so it may set variables, or fail at once on what cannot come right.
trying() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# within SECONDS WHAT COMMAND...: trying, failing saying WHAT if COMMAND has not succeeded.
within() {
  local seconds="$1" what="$2"
  shift 2
  trying "$seconds" "$@" || fail "$what"
}

# Programs started beside the game (a bus, a service): all ended with the test, or by
# stop_beside. The covering window has its own, since a test uncovers alone.
beside_pids=()
stop_beside() {
  local pid
  for pid in "${beside_pids[@]}"; do
    end_program "$pid"
  done
  beside_pids=()
}

# cover: a window over the whole screen (COVER), until uncover; the game's window is then
# wholly covered, and keeps the focus.
cover() {
  : "${COVER:?}"
  "$COVER" >"$work/cover.out" &
  cover_pid=$!
  within 10 "the covering window did not appear" grep -q '^ready$' "$work/cover.out"
}
uncover() {
  [ -z "$cover_pid" ] || end_program "$cover_pid"
  cover_pid=""
}

# saved_files: the screenshot lines of the game's stderr, as the paths they name.
saved_files() { sed -n 's/^ostrevanne: screenshot saved to //p' "$work/game.err"; }

# same_picture A B: two PNGs with the same pixels (ImageMagick's compare).
same_picture() {
  local differing
  differing="$(compare -metric AE "$1" "$2" null: 2>&1 || true)"
  [ "$differing" = 0 ] || fail "$(basename "$1") and $(basename "$2"): $differing pixels differ"
}

# session_bus ARG...: a private session bus (DBUS_SESSION_BUS_ADDRESS) and on it the
# screensaver stand-in (STAND_IN ARG...), whose calls go to $work/calls, once it is ready.
session_bus() {
  : "${STAND_IN:?}"
  dbus-daemon --session --nofork --print-address=3 3>"$work/bus.address" &
  beside_pids+=($!)
  within 10 "the private session bus did not start" test -s "$work/bus.address"
  DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$work/bus.address")"
  export DBUS_SESSION_BUS_ADDRESS
  "$STAND_IN" "$@" >"$work/calls" 2>"$work/stand-in.err" &
  beside_pids+=($!)
  within 10 "the stand-in service did not start" grep -q '^ready$' "$work/calls"
}

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$work/game.err" ]; then
    echo "--- the game's standard error:" >&2
    tail -n 40 "$work/game.err" >&2
  fi
  # And what the programs beside it said.
  local said
  for said in "$work"/*.err; do
    if [ "$said" != "$work/game.err" ] && [ -s "$said" ]; then
      echo "--- ${said##*/}:" >&2
      tail -n 20 "$said" >&2
    fi
  done
  exit 1
}
note() { echo "-- $*"; }

# start_game DIR COMMAND...: starts the game in the background from DIR; with CLOSED set to
# 0, 1 or 2, that standard descriptor is closed for it. Each start is a first one: what the
# last run remembered (its window, its volume) is forgotten first, unless KEEP_STATE is set.
start_game() {
  local dir="$1"
  shift
  [ -n "${KEEP_STATE:-}" ] || rm -rf "$XDG_STATE_HOME/ostrevanne"
  # exec, so that game_pid is the game's own.
  (
    cd "$dir"
    case "${CLOSED:-}" in
      0) exec <&- ;;
      1) exec >&- ;;
      2) exec 2>&- ;;
    esac
    exec "${preloaded[@]}" "$@"
  ) >"$work/game.out" 2>"$work/game.err" &
  game_pid=$!
}

# run_game COMMAND...: runs a game program (the game or the replay tool) in the foreground,
# with the sanitizer build's preload.
run_game() {
  "${preloaded[@]}" "$@"
}

# run_game_for SECONDS COMMAND...: run_game, stopped (status 124) when it has not ended
# after SECONDS.
run_game_for() {
  local seconds="$1"
  shift
  timeout "$seconds" "${preloaded[@]}" "$@"
}

game_alive() { kill -0 "$game_pid" 2>/dev/null; }
game_ended() { ! game_alive; }

# The game's window: its title is the game's name, with where the watching is under
# --replay.
window_name='^Ostrevanne( \(replay: .*\))?$'

# wait_window SECONDS: waits for the game's window; sets win.
win=""
wait_window() {
  win=""
  within "$1" "no window named Ostrevanne within $1 s" window_found
}
window_found() {
  game_alive || fail "the game ended before its window appeared"
  win="$(xdotool search --name "$window_name" 2>/dev/null | head -n 1 || true)"
  [ -n "$win" ]
}

# wait_geometry SECONDS W H: waits for the game's window to be WxH (F11 makes a new window,
# with a new id); sets win.
wait_geometry() {
  within "$1" "no ${2}x$3 window within $1 s" window_of "$2" "$3"
}
window_of() {
  local id geometry
  game_alive || fail "the game ended while waiting for a window of ${1}x$2"
  for id in $(xdotool search --name "$window_name" 2>/dev/null || true); do
    geometry="$(xdotool getwindowgeometry --shell "$id" 2>/dev/null || true)"
    if grep -qx "WIDTH=$1" <<<"$geometry" && grep -qx "HEIGHT=$2" <<<"$geometry"; then
      win="$id"
      return 0
    fi
  done
  return 1
}

# shot: a screenshot of the whole screen; sets X, Y, WIDTH, HEIGHT of the window in it.
X="" Y="" WIDTH="" HEIGHT=""
shot() {
  local geometry
  geometry="$(xdotool getwindowgeometry --shell "$win")" || fail "the window is gone"
  eval "$(grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9]+$' <<<"$geometry")"
  xwd -root -silent -out "$work/shot.xwd"
}

# check IMGDIR NAME: runs one ostrevanne-shot-check judgement on the last screenshot.
check() {
  "$SHOT_CHECK" "$work/shot.xwd" "$X" "$Y" "$1" "$2" >"$work/check.out"
}

# poll_for SECONDS IMGDIR NAME: screenshots until the check holds, for at most SECONDS.
poll_for() {
  if ! trying "$1" shot_shows "$2" "$3"; then
    cp "$work/shot.xwd" "failed-$(basename "$0" .sh)-$3.xwd" 2>/dev/null || true
    fail "'$3' not seen within $1 s; last judgement: $(cat "$work/check.out")"
  fi
  note "seen: $(cat "$work/check.out")"
}
shot_shows() {
  game_alive || fail "the game ended while waiting for '$2'"
  shot
  check "$1" "$2"
}

# hero_box IMGDIR: prints the hero's box in the current window, or nothing.
hero_box() {
  shot
  if check "$1" hero; then
    cat "$work/check.out"
  fi
}

# focus_window ID: gives the window the focus, again until the X server says it has it. A
# window just found by its name may not be viewable yet, and X refuses the focus to it
# (BadMatch) until it is.
focus_window() {
  within 30 "window $1 did not take the focus within 30 s" has_focus "$1"
}
has_focus() {
  xdotool windowfocus --sync "$1" 2>/dev/null && [ "$(xdotool getwindowfocus)" = "$1" ] && return 0
  game_alive || fail "the game ended before its window took the focus"
  return 1
}

key_down() { xdotool keydown "$1"; }
key_up() { xdotool keyup "$1"; }
# A press as a player makes it: held long enough for several passes to see it.
press() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
}

# windows_made COMMAND...: runs COMMAND, which waits until the game has read the keys it
# sent, and sets made to the windows the X server made meanwhile (each full-screen toggle
# makes one).
made=""
windows_made() {
  local xev
  xev -root -event substructure -event property >"$work/xev.out" &
  xev=$!
  # A property set on the root window shows that xev is listening.
  within 10 "xev did not start" xev_listens
  "$@"
  kill "$xev"
  wait "$xev" 2>/dev/null || true
  made="$(grep -c '^CreateNotify' "$work/xev.out" || true)"
}
xev_listens() {
  xprop -root -f OSTREVANNE_TEST 8s -set OSTREVANNE_TEST 1 && grep -q PropertyNotify "$work/xev.out"
}

# wait_exit SECONDS: waits for the game to end; sets status.
status=""
wait_exit() {
  within "$1" "the game still runs $1 s after it was told to end" game_ended
  status=0
  wait "$game_pid" || status=$?
  game_pid=""
}

# quit_with_escape WHAT: holds Escape until the game ends, and fails unless it ended with
# status 0; WHAT names the case in the failure.
quit_with_escape() {
  key_down Escape
  wait_exit 10
  key_up Escape
  [ "$status" = 0 ] || fail "$1: status $status on Escape"
}

# no_reports FILE: fails on any address, leak or undefined-behaviour report in FILE.
no_reports() {
  if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|Sanitizer:' "$1"; then
    grep -E -A 12 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|Sanitizer:' "$1" >&2
    fail "a sanitizer report in $(basename "$1")"
  fi
}

# make_data DIR: a data folder with copies of the good pictures and music.
make_data() {
  rm -rf "$1"
  mkdir -p "$1"
  cp -r "$OSTREVANNE_ROOT/img" "$OSTREVANNE_ROOT/music" "$1/"
}

# spoil FILE HOW: empty, truncated (the first half), random bytes, a 1x1 picture, a
# picture in place of another kind of file, an N-wide picture (N by 1), a folder or a named
# pipe in its place, or the file padded with zeros to 64 MiB and a byte (sparse: it takes
# no room on disk). Needs FIXTURE.
spoil() {
  local size
  size="$(stat -c %s "$1")"
  case "$2" in
    empty) : >"$1" ;;
    truncated) head -c $((size / 2)) "$1" >"$1.part" && mv "$1.part" "$1" ;;
    random) "$FIXTURE" bytes "$size" "$size" >"$1" ;;
    1x1) "$FIXTURE" picture 1 1 "$1.png" && mv "$1.png" "$1" ;;
    picture) "$FIXTURE" picture 16 16 "$1.png" && mv "$1.png" "$1" ;;
    *-wide) "$FIXTURE" picture "${2%-wide}" 1 "$1.png" && mv "$1.png" "$1" ;;
    folder) rm "$1" && mkdir "$1" ;;
    fifo) rm "$1" && mkfifo "$1" ;;
    over-64MiB) truncate -s $((64 * 1024 * 1024 + 1)) "$1" ;;
    *) fail "spoil: no way '$2'" ;;
  esac
}

# The live trace: what a game started with --trace LIVE has written so far (set live to
# its path), read while it plays.
live=""

# records JQ: the parsed records of the live trace's last few seconds, as JQ turns them
# (the line being written, if any, is skipped).
records() {
  tail -n 600 "$live" 2>/dev/null | jq -R -c "fromjson? | $1" 2>/dev/null || true
}

# now_tick: the last pass written to the live trace (0 before the first flush).
now_tick() {
  local t
  t="$(records .tick | tail -n 1)"
  echo "${t:-0}"
}

# wait_for SECONDS SINCE FILTER: waits for a record after pass SINCE that meets the jq
# FILTER; sets seen to its pass.
seen=""
wait_for() {
  trying "$1" record_after "$2" "$3" ||
    fail "not seen within $1 s after pass $2: $3 (last pass $(now_tick))"
}
record_after() {
  seen="$(records "select(.tick > $1 and ($2)) | .tick" | head -n 1)"
  [ -n "$seen" ] && return 0
  if ! game_alive; then
    wait_exit 1
    fail "the game ended (status $status) while waiting for: $2"
  fi
  return 1
}
