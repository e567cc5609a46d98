#!/usr/bin/env bash
# The game's window at sizes other than its own 512x480, as a player gets them: a window
# resized by hand, --scale, --fullscreen and F11, judged in screenshots. At any size but
# 512x480 the world should be one picture at the largest whole scale that fits, centred on
# black bars, each world pixel a square of scale x scale; at 512x480 the frames are what
# they always were.
#
# The splash's logo stands still for 200 passes, so a screenshot of it must equal, pixel
# for pixel, the frame the replay tool draws of the same tick; that frame is the reference
# for every size. Each group runs on a screen of its own size (a private Xvfb):
#   window.sh              every group below
#   window.sh windowed     the default start, a window resized by hand, a game playing on
#                          while covered (F12 then) and unmapped, --scale 8 (too big for
#                          the screen) and 3, and a session with F11 that replays to the
#                          same trace (1280x1024)
#   window.sh fullscreen W H K LEFT TOP [SCALE]
#                          --fullscreen (and --scale SCALE) on a WxH screen: the world at K
#                          at LEFT,TOP; F11 back to the window and again to full screen
#   window.sh f11          bursts of F11, some presses landing while the window is made
#                          again: each press toggles once (1280x1024)
#   window.sh fallback     the two full-screen groups alone, for a server that lacks what
#                          the usual way needs
# Every game ends with no line of Xlib's on its standard error.
#
# PRESENT_WAY names how every window of 1x or more should be shown, the 512x480 one too, as
# the game names it on the window (_OSTREVANNE_PRESENT): x-shm, x-render, x-put, or gl (no
# name: OpenGL).
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}" "${SHOT_CHECK:?}" "${SCALED_SHOT:?}" "${WINDOW_CLASS:?}"
: "${PRESENT_WAY:?}"
img="$OSTREVANNE_ROOT/img"
group="${1:-all}"

# on_screen W H GROUP ARG...: runs GROUP of this script under an Xvfb of its own of WxH.
on_screen() {
  local w="$1" h="$2"
  shift 2
  note "on a ${w}x$h screen: $*"
  XVFB_SCREEN="${w}x${h}x24" "$OSTREVANNE_ROOT/scripts/with-xvfb" bash "${BASH_SOURCE[0]}" "$@" ||
    fail "group '$*' on a ${w}x$h screen"
}

if [ "$group" = f11 ]; then
  on_screen 1280 1024 bursts
  note "ok"
  exit 0
fi
if [ "$group" = all ] || [ "$group" = fallback ]; then
  [ "$group" = fallback ] || on_screen 1280 1024 windowed
  # The desktop's mode: 1280x1024 holds the world at 4x, 1024x768 at 3x; with --scale 3,
  # F11 comes back to the window of that scale.
  on_screen 1280 1024 fullscreen 1280 1024 4 128 32
  on_screen 1024 768 fullscreen 1024 768 3 128 24 3
  note "ok"
  exit 0
fi

# The reference: the logo as the replay tool draws it, 512x480 at 2:1.
printf '20\n' | (cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" --shot "10=$work/logo.png") >/dev/null ||
  fail "the replay tool did not save the logo's frame"

# scaled K LEFT TOP [REFERENCE]: takes a screenshot and judges the window (its bars, its
# blocks, and with REFERENCE every pixel); the world, at 2:1, goes to $work/world.xwd.
scaled() {
  shot
  "$SCALED_SHOT" "$work/shot.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT" "$1" "$2" "$3" \
    "$work/world.xwd" ${4:+"$4"} >"$work/check.out" 2>&1
}

# present_way: how the window's picture is shown: the X way the game names on the window,
# or gl.
present_way() {
  local named
  named="$(xprop -id "$win" _OSTREVANNE_PRESENT 2>/dev/null || true)"
  case "$named" in
    *'= "'*)
      named="${named#*= \"}"
      echo "${named%\"}"
      ;;
    *) echo gl ;;
  esac
}

# expect_way WANTED: fails unless the window is shown the WANTED way.
expect_way() {
  local way
  way="$(present_way)"
  [ "$way" = "$1" ] || fail "the ${WIDTH}x$HEIGHT window is shown by $way, not $1"
}

# poll_scaled SECONDS K LEFT TOP WHAT: screenshots until the window shows the world at K at
# LEFT,TOP and WHAT is seen in it: "logo" is the reference frame exactly, "title" and
# "stage" are the shot judge's checks.
poll_scaled() {
  local deadline=$((SECONDS + $1)) reference=""
  [ "$5" = logo ] && reference="$work/logo.png"
  while :; do
    game_alive || fail "the game ended while waiting for '$5' at ${2}x"
    if scaled "$2" "$3" "$4" "$reference" && {
      [ "$5" = logo ] || "$SHOT_CHECK" "$work/world.xwd" 0 0 "$img" "$5" >>"$work/check.out"
    }; then
      expect_way "$PRESENT_WAY"
      note "${WIDTH}x$HEIGHT at $X,$Y, $5 at ${2}x at $3,$4 ($(present_way)): $(head -n 1 "$work/check.out")"
      return 0
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      cp "$work/shot.xwd" "failed-window-$5-${WIDTH}x$HEIGHT.xwd" 2>/dev/null || true
      fail "'$5' at ${2}x at $3,$4 in the ${WIDTH}x$HEIGHT window not seen within $1 s;" \
        "last judgement: $(cat "$work/check.out")"
    fi
    sleep 0.05
  done
}

# placed: waits for a window the game has just made to be where the game puts it, centred
# on the screen. The game moves it there once it exists, so a move of the test's that came
# first would be undone (under load, a resized window then hung past the screen's edge).
# Once a window: one the test has moved since is left where it is.
placed_win=""
placed() {
  [ "$win" != "$placed_win" ] || return 0
  local deadline=$((SECONDS + 10)) screen_w screen_h geometry
  read -r screen_w screen_h < <(xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) .*/\1 \2/p')
  while :; do
    geometry="$(xdotool getwindowgeometry --shell "$win")" || fail "the window is gone"
    eval "$(grep -E '^(X|Y|WIDTH|HEIGHT)=[0-9]+$' <<<"$geometry")"
    if [ "$X" = "$(middle "$screen_w" "$WIDTH")" ] && [ "$Y" = "$(middle "$screen_h" "$HEIGHT")" ]; then
      placed_win="$win"
      return 0
    fi
    [ "$SECONDS" -lt "$deadline" ] || fail "the ${WIDTH}x$HEIGHT window stays at $X,$Y, not centred"
    sleep 0.05
  done
}
# middle WHOLE PART: where PART starts, centred in WHOLE (0 when it does not fit).
middle() { echo $(($1 > $2 ? ($1 - $2) / 2 : 0)); }

# resize W H: gives the window a new size, as a window manager would, from the screen's
# corner (so that all of it stays on the screen).
resize() {
  placed
  xdotool windowmove "$win" 0 0
  xdotool windowsize "$win" "$1" "$2"
  wait_geometry 5 "$1" "$2"
  to_corner
}

# to_corner: moves the window to the screen's corner, again until it stays there: the game
# moves each window it makes to the screen's middle, which may come after a move made as
# soon as the window is seen.
to_corner() {
  within 10 "the window does not stay in the screen's corner" in_corner
}
in_corner() {
  local geometry
  xdotool windowmove "$win" 0 0
  sleep 0.2
  geometry="$(xdotool getwindowgeometry --shell "$win")" || return 1
  grep -qx 'X=0' <<<"$geometry" && grep -qx 'Y=0' <<<"$geometry"
}

# window_class: the window's WM_CLASS is the program's name and the game's, by which a
# desktop ties the window to its launcher; the desktop entry's StartupWMClass, once it has
# one, must be that class.
window_class() {
  local seen wanted
  seen="$("$WINDOW_CLASS" "$win")" || fail "the window has no WM_CLASS"
  [ "$seen" = "ostrevanne Ostrevanne" ] || fail "the window's WM_CLASS is '$seen'"
  wanted="$(sed -n 's/^StartupWMClass=//p' "$OSTREVANNE_ROOT/tools/install/ostrevanne.desktop.in")"
  if [ -n "$wanted" ] && [ "$wanted" != Ostrevanne ]; then
    fail "the desktop entry's StartupWMClass is '$wanted', the window's class Ostrevanne"
  fi
  note "WM_CLASS: $seen; the desktop entry's StartupWMClass: '${wanted:-none yet}'"
}

quit() {
  quit_with_escape "the game"
  no_reports "$work/game.err"
  # An extension the server lacks is asked after, not met: Xlib's libraries print a line
  # of their own when a call needs one that is missing.
  if grep -q '^Xlib: ' "$work/game.err"; then
    fail "a library line on standard error: $(grep '^Xlib: ' "$work/game.err" | head -n 1)"
  fi
}

windowed() {
  # W H K LEFT TOP: the window, then the picture's scale and corner in it. A game of its own
  # for each, so that the splash lasts long enough for the screenshots.
  local sizes=(
    "512 480 2 0 0"      # the default start
    "900 480 2 194 0"    # wider: bars left and right
    "1024 960 4 0 0"     # 4x fills it
    "600 900 2 44 210"   # taller: bars above and below, 2x by the width
    "1000 700 2 244 110" # 3.9x across, 2.9x down: the whole 2x
    "513 481 2 0 0"      # a pixel more each way: 2x through the texture, the odd one right
    "511 480 1 127 120"  # a pixel less: 1x
  )
  local entry w h k left top
  for entry in "${sizes[@]}"; do
    read -r w h k left top <<<"$entry"
    note "a window of ${w}x$h: the world at ${k}x at $left,$top"
    start_game "$OSTREVANNE_ROOT" "$GAME"
    wait_window 60
    shot
    [ "$WIDTH" = 512 ] && [ "$HEIGHT" = 480 ] || fail "the window opened at ${WIDTH}x$HEIGHT"
    if [ "$w" != 512 ] || [ "$h" != 480 ]; then resize "$w" "$h"; else window_class; fi
    poll_scaled 3 "$k" "$left" "$top" logo
    quit
  done

  note "resized and back to 512x480: the frames as before"
  start_game "$OSTREVANNE_ROOT" "$GAME"
  wait_window 60
  resize 900 480
  poll_scaled 3 2 194 0 logo
  resize 512 480
  poll_scaled 3 2 0 0 logo
  note "resized to 1x1, below the world's size: OpenGL, fractional; then back"
  resize 1 1
  sleep 0.5
  game_alive || fail "the game ended in a 1x1 window"
  expect_way gl
  note "resized again, the title and stage one at 3x"
  resize 800 760
  poll_scaled 20 3 16 20 title
  key_down Return
  poll_scaled 10 3 16 20 stage
  key_up Return
  quit

  note "playing on, covered and unmapped, and back in view: the whole picture again"
  # Hidden, the passes are drawn on nothing, but one F12 asks for is drawn and saved at
  # once; the first pass back in view shows all of the window. (Without the notices, which
  # would be in the window.)
  mkdir -p "$XDG_CONFIG_HOME/ostrevanne"
  printf '[general]\npause_on_focus_loss = false\nnotices = false\n' \
    >"$XDG_CONFIG_HOME/ostrevanne/settings.ini"
  start_game "$OSTREVANNE_ROOT" "$GAME"
  wait_window 60
  xdotool windowfocus --sync "$win"
  poll_scaled 3 2 0 0 logo
  cover
  press F12
  within 10 "F12 while covered saved nothing" grep -q '^ostrevanne: screenshot saved to ' \
    "$work/game.err"
  uncover
  poll_scaled 3 2 0 0 logo
  same_picture "$(saved_files)" "$work/logo.png"
  quit
  # A game of its own, so that the logo's splash lasts.
  start_game "$OSTREVANNE_ROOT" "$GAME"
  wait_window 60
  poll_scaled 3 2 0 0 logo
  xdotool windowunmap --sync "$win"
  sleep 0.3
  xdotool windowmap --sync "$win"
  poll_scaled 3 2 0 0 logo
  focus_window "$win"
  rm "$XDG_CONFIG_HOME/ostrevanne/settings.ini"
  quit

  note "--scale 8 on a 1280x1024 screen: the largest that fits, 4, said in one line"
  start_game "$OSTREVANNE_ROOT" "$GAME" --scale 8
  wait_window 60
  shot
  [ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 960 ] || fail "--scale 8 opened ${WIDTH}x$HEIGHT"
  quit
  local said
  said="$(grep '^ostrevanne:' "$work/game.err" || true)"
  [ "$said" = "ostrevanne: --scale 8 does not fit the 1280x1024 screen; using --scale 4" ] ||
    fail "--scale 8 said: '$said'"

  note "--scale 3: a 768x720 window with the world at 3x and no bars"
  start_game "$OSTREVANNE_ROOT" "$GAME" --scale 3
  wait_window 60
  shot
  [ "$WIDTH" = 768 ] && [ "$HEIGHT" = 720 ] || fail "--scale 3 opened ${WIDTH}x$HEIGHT"
  poll_scaled 10 3 0 0 logo
  note "resized to 512x480: the frames as a 512x480 start's"
  resize 512 480
  poll_scaled 3 2 0 0 logo
  quit

  note "a session with F11 twice and Alt+Return, recorded and traced, replays to the same trace"
  start_game "$OSTREVANNE_ROOT" "$GAME" --record "$work/session.txt" --trace "$work/live.jsonl"
  wait_window 60
  # F11 first in stage one with Right held through it, then back with Left held through it.
  sleep 1
  key_down Return
  sleep 0.3
  key_up Return
  key_down Right
  sleep 0.3
  press F11
  wait_geometry 10 1280 1024
  sleep 0.2
  key_up Right
  sleep 0.3
  key_down Left
  sleep 0.2
  press F11
  wait_geometry 10 512 480
  sleep 0.2
  key_up Left
  press s
  sleep 0.5
  # Alt+Return as F11, the Windows habit: full screen and back.
  xdotool key alt+Return
  wait_geometry 10 1280 1024
  sleep 0.2
  press F11
  wait_geometry 10 512 480
  sleep 0.5
  quit
  (cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" "$work/session.txt") >"$work/replayed.jsonl" ||
    fail "the replay tool failed on the recording"
  local lines key
  lines="$(wc -l <"$work/live.jsonl")"
  # Every key reached the game, those held through F11 were let go in it (the passes before
  # Escape hold no key), and every pass is in the trace.
  local passes
  passes="$(grep -v '^#' "$work/session.txt" | tr '\n' ,)"
  for key in Return Right Left S Escape; do
    grep -qE "^[0-9]+ (.* )?$key( |\$)" "$work/session.txt" ||
      fail "the recording holds no pass with $key: $passes"
  done
  grep -v '^#' "$work/session.txt" | grep -B 1 -m 1 Escape | head -n 1 | grep -qE '^[0-9]+$' ||
    fail "a key was still held when Escape came: $passes"
  awk -v q='"' 'index($0, "{" q "tick" q ":" NR ",") != 1 { print "line " NR ": " substr($0, 1, 40); bad = 1 }
    END { exit bad }' "$work/live.jsonl" >"$work/ticks.out" ||
    fail "the live trace skips or repeats a pass: $(head -n 3 "$work/ticks.out")"
  grep -q '"level":1' "$work/live.jsonl" || fail "the live session never reached stage one"
  if ! diff -q "$work/live.jsonl" "$work/replayed.jsonl" >/dev/null; then
    diff "$work/live.jsonl" "$work/replayed.jsonl" | head -n 10 >&2
    fail "the replayed trace differs from the live one ($lines live lines)"
  fi
  note "the live trace and the replayed one agree, $lines lines"
}

fullscreen() {
  local w="$1" h="$2" k="$3" left="$4" top="$5" scale="${6:-}" back=(512 480 2)
  local options=(--fullscreen)
  if [ -n "$scale" ]; then
    options+=(--scale "$scale")
    back=($((scale * 256)) $((scale * 240)) "$scale")
  fi
  note "${options[*]}: ${w}x$h, the world at ${k}x at $left,$top"
  start_game "$OSTREVANNE_ROOT" "$GAME" "${options[@]}"
  wait_window 60
  wait_geometry 5 "$w" "$h"
  poll_scaled 10 "$k" "$left" "$top" logo
  window_class
  note "F11: back to the window it would have opened, ${back[0]}x${back[1]}"
  press F11
  wait_geometry 10 "${back[0]}" "${back[1]}"
  window_class
  # The new window, once the game has centred it, moved to the corner as resize leaves one.
  placed
  xdotool windowmove "$win" 0 0
  poll_scaled 20 "${back[2]}" 0 0 title
  note "resized to 900x480, F11 to full screen and back: 900x480 again"
  resize 900 480
  press F11
  wait_geometry 10 "$w" "$h"
  poll_scaled 10 "$k" "$left" "$top" title
  press F11
  wait_geometry 10 900 480
  poll_scaled 10 2 194 0 title
  press F11
  wait_geometry 10 "$w" "$h"
  key_down Return
  poll_scaled 10 "$k" "$left" "$top" stage
  key_up Return
  quit
}

# COUNT GROUP GAP: COUNT presses of F11 in groups of GROUP, each group one xdotool call (its
# presses a few milliseconds apart), GAP seconds between groups. Every 20 ms, some presses
# land while the window is being made again; a pair comes before the first press is taken.
# A release and a press of one server time are the desktop's auto-repeat to SFML, so
# xdotool's keys go 3 ms apart (a slower machine only spreads them more); the game is in
# play, where no quick press is taken for a repeat.
bursts=(
  "9 1 0.02"
  "10 2 0.3"
  "25 1 0.05"
  "6 2 0.3"
  "24 1 0.05"
  "25 1 0.02"
)
# passes_begun: waits until the game has begun a pass since the call, and so read every
# event sent before it: the trace flushed twice (the first flush may hold only older passes).
passes_begun() {
  local first
  first="$(now_tick)"
  within 10 "no pass written to the trace" tick_past "$first"
  within 10 "no second flush of the trace" tick_past "$(now_tick)"
}
tick_past() { [ "$(now_tick)" -gt "$1" ]; }

bursts() {
  local entry count group gap i full=0 size keys
  live="$work/live.trace"
  start_game "$OSTREVANNE_ROOT" "$GAME" --trace "$live"
  wait_window 60
  wait_geometry 5 512 480
  for entry in "${bursts[@]}"; do
    read -r count group gap <<<"$entry"
    keys=()
    for ((i = 0; i < group; ++i)); do keys+=(F11); done
    for ((i = 0; i < count; i += group)); do
      xdotool key --delay 6 "${keys[@]}"
      sleep "$gap"
    done
    full=$(((full + count) % 2))
    size="512 480"
    [ "$full" = 0 ] || size="1280 1024"
    # Once every press is read, no toggle is left over: the size is the last, and no other
    # window stands beside it.
    passes_begun
    # shellcheck disable=SC2086  # the size is two words
    wait_geometry 10 $size
    [ "$(xdotool search --name '^Ostrevanne$' | wc -l)" = 1 ] || fail "more than one window"
    note "$count presses in groups of $group, $gap s apart: ${size/ /x}"
  done
  quit
}

case "$group" in
  windowed) windowed ;;
  bursts) bursts ;;
  fullscreen) fullscreen "${@:2}" ;;
  *) fail "unknown group $group" ;;
esac
note "ok"
