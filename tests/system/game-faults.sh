#!/usr/bin/env bash
# The real game (and, without a display, the replay tool) on a machine that lacks what it
# would like to have. Groups, one per test:
#   no-display   no X display: one clear line and status 1, for the game and the replay
#   no-sound     an OpenAL that cannot open a device: the game plays silent, quits on Escape
#   files        missing or broken pictures and music: the game runs on and quits on Escape
#   unusable     files it must never hand to SFML: each is named in one line and counts as
#                missing; the game runs on and quits on Escape
#   streams      standard input, output or error closed: the game plays and quits on Escape
#   no-opengl    an X server without GLX: one line and status 1 for both programs, and the
#                game's --record and --trace files left behind by none
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}" "${FIXTURE:?}" "${SHOT_CHECK:?}"
img="$OSTREVANNE_ROOT/img"

no_display() {
  local program line err=$work/err out=$work/out
  # No display at all, an empty name, and a display where no server listens.
  for display in unset "" :4999; do
    for program in game replay; do
      status=0
      (
        if [ "$display" = unset ]; then unset DISPLAY; else export DISPLAY="$display"; fi
        cd "$work"
        if [ "$program" = game ]; then
          run_game "$GAME"
        else
          printf '5 Right\n' | run_game "$REPLAY"
        fi
      ) >"$out" 2>"$err" || status=$?
      case "$program" in
        game) line="ostrevanne: cannot open the game window: no X display (is DISPLAY set?)" ;;
        replay) line="ostrevanne-replay: cannot run: no X display (is DISPLAY set?)*" ;;
      esac
      [ "$status" = 1 ] || fail "$program, DISPLAY $display: status $status; stderr: $(cat "$err")"
      [ "$(wc -l <"$err")" = 1 ] || fail "$program, DISPLAY $display: stderr is not one line: $(cat "$err")"
      # shellcheck disable=SC2053  # the replay's line is matched as a pattern
      [[ "$(cat "$err")" == $line ]] || fail "$program, DISPLAY $display: stderr '$(cat "$err")'"
      [ ! -s "$out" ] || fail "$program, DISPLAY $display: wrote to standard output"
      note "$program, DISPLAY $display: status 1, '$(cat "$err")'"
    done
  done
}

# The title screen is the first point at which the music is played.
play_to_title_and_quit() {
  wait_window 60
  poll_for 10 "$img" logo
  poll_for 20 "$img" title
  key_down Escape
  wait_exit 10
  key_up Escape
  [ "$status" = 0 ] || fail "status $status on Escape"
  no_reports "$work/game.err"
}

no_sound() {
  printf '[general]\ndrivers=nosuchbackend\n' >"$work/alsoft.conf"
  local kind
  for kind in no-driver no-backend; do
    note "$kind"
    if [ "$kind" = no-driver ]; then
      export ALSOFT_DRIVERS=none
    else
      unset ALSOFT_DRIVERS
      export ALSOFT_CONF="$work/alsoft.conf"
    fi
    start_game "$OSTREVANNE_ROOT" "$GAME"
    play_to_title_and_quit
    grep -q "no sound device; playing without sound" "$work/game.err" ||
      fail "$kind: the game did not say that it plays without sound"
  done
}

# poll_green SECONDS LOW HIGH WHAT: waits until the window's share of the cleared green, in
# per mille, lies from LOW to HIGH, with nothing black (undrawn) left. With broken pictures
# the title screen's starfield is one plain quad over the whole view (no green), and stage
# one is mostly green background with the two actors as plain quads in front.
poll_green() {
  local deadline=$((SECONDS + $1)) green black
  while :; do
    game_alive || fail "the game ended while waiting for $4"
    shot
    check "$img" green
    read -r green black <"$work/check.out"
    if [ "$green" -ge "$2" ] && [ "$green" -le "$3" ] && [ "$black" -eq 0 ]; then
      note "seen $4: green $green per mille"
      return 0
    fi
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "$4 not seen within $1 s: green $green, black $black per mille"
    sleep 0.05
  done
}

files() {
  local data="$work/data" how
  # The music is opened at start-up and played when the splash ends.
  for how in missing empty truncated random picture; do
    note "music: $how"
    make_data "$data"
    if [ "$how" = missing ]; then rm -rf "$data/music"; else spoil "$data/music/title.ogg" "$how"; fi
    start_game "$data" "$GAME"
    play_to_title_and_quit
  done
  # Every picture spoilt the same way at once; the replay test takes them one by one.
  for how in missing empty truncated random 1x1; do
    note "pictures: $how"
    make_data "$data"
    if [ "$how" = missing ]; then
      rm -rf "$data/img"
    else
      for f in "$data"/img/*.png; do spoil "$f" "$how"; done
    fi
    start_game "$data" "$GAME"
    wait_window 60
    poll_green 20 0 5 "the title screen"
    key_down Return
    poll_green 10 900 995 "stage one"
    key_up Return
    key_down Right
    key_down a
    poll_green 10 900 995 "stage one, walking"
    key_up a
    key_up Right
    key_down Escape
    wait_exit 10
    key_up Escape
    [ "$status" = 0 ] || fail "pictures $how: status $status on Escape"
    no_reports "$work/game.err"
  done
}

# A folder or a named pipe (where SFML would spin or wait for ever), music over 64 MiB (which
# it decodes ever slower) and a picture more than 4096 pixels wide; 4096 is still used. Each
# case spoils a file that the title and stage judgements do not look at.
unusable() {
  local data="$work/data" c what how
  for c in "music/title.ogg folder" "music/title.ogg fifo" "music/title.ogg over-64MiB" \
    "img/logo.png fifo" "img/kavel.png folder" "img/enemies.png 4097-wide" \
    "img/enemies.png 4096-wide"; do
    read -r what how <<<"$c"
    note "$c"
    make_data "$data"
    spoil "$data/$what" "$how"
    start_game "$data" "$GAME"
    # A game that hangs in its start-up shows no title screen within the time.
    wait_window 60
    poll_for 20 "$img" title
    key_down Return
    poll_for 10 "$img" stage
    key_up Return
    key_down Escape
    wait_exit 10
    key_up Escape
    [ "$status" = 0 ] || fail "$c: status $status on Escape"
    no_reports "$work/game.err"
    # SFML has lines of its own (Xvfb cannot set vertical sync; music that did not open
    # cannot play), as it has with the file missing; none of them names the file.
    grep -F "$what" "$work/game.err" >"$work/lines" || true
    if [ "$how" = 4096-wide ]; then
      [ ! -s "$work/lines" ] || fail "$c: standard error: $(cat "$work/lines")"
    else
      [ "$(wc -l <"$work/lines")" = 1 ] || fail "$c: not one line names $what"
      grep -q "^ostrevanne: not using $what: " "$work/lines" ||
        fail "$c: standard error does not say why $what is not used"
      note "$(cat "$work/lines")"
    fi
  done
}

# Xlib would take a closed descriptor for its connection to the display, and what is meant
# for that stream would then go to the X server.
streams() {
  local fd
  for fd in 0 1 2; do
    note "descriptor $fd closed"
    CLOSED=$fd start_game "$OSTREVANNE_ROOT" "$GAME"
    play_to_title_and_quit
  done
}

# One line each and status 1 on a server without OpenGL, run under one of its own.
no_opengl() {
  XVFB_ARGS="-extension GLX" "$OSTREVANNE_ROOT/scripts/with-xvfb" \
    bash "${BASH_SOURCE[0]}" no-opengl-here || fail "on a server without GLX"
}
no_opengl_here() {
  local err=$work/err out=$work/out program line
  ! xdpyinfo | grep -q GLX || fail "the server has GLX"
  for program in game replay; do
    status=0
    case "$program" in
      game)
        line="ostrevanne: cannot open the game window: the display has no OpenGL (the X server lacks GLX)"
        (cd "$work" && run_game_for 20 "$GAME" --record r.txt --trace t.jsonl) >"$out" 2>"$err" ||
          status=$?
        ;;
      replay)
        line="ostrevanne-replay: cannot run: the display has no OpenGL (the X server lacks GLX)"
        (cd "$work" && printf '5 Right\n' | run_game_for 20 "$REPLAY" --shot 1=s.png) >"$out" \
          2>"$err" || status=$?
        ;;
    esac
    [ "$status" = 1 ] || fail "$program: status $status; stderr: $(head -c 2000 "$err")"
    [ "$(cat "$err")" = "$line" ] || fail "$program: stderr '$(head -c 2000 "$err")'"
    [ ! -s "$out" ] || fail "$program wrote to standard output"
    note "$program: status 1, '$line'"
  done
  local left
  left="$(cd "$work" && ls r.txt t.jsonl s.png 2>/dev/null || true)"
  [ -z "$left" ] || fail "files left behind: $left"
}

case "${1:-}" in
  no-display) no_display ;;
  no-opengl) no_opengl ;;
  no-opengl-here) no_opengl_here ;;
  no-sound) no_sound ;;
  files) files ;;
  unusable) unusable ;;
  streams) streams ;;
  *) fail "usage: game-faults.sh no-display|no-sound|files|unusable|streams|no-opengl" ;;
esac
note ok
