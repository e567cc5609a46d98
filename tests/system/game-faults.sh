#!/usr/bin/env bash
# The real game (and, without a display, the replay tool) on a machine that lacks what it
# would like to have. Groups, one per test:
#   no-display   no X display: one clear line and status 1, for the game and the replay
#   no-sound     an OpenAL that cannot open a device: the game plays silent, quits on Escape
#   files        missing or broken pictures and music: the game runs on and quits on Escape
#   unusable     files it must never hand to SFML: each is named in one line and counts as
#                missing; the game runs on and quits on Escape
#   streams      standard input, output or error closed: the game plays and quits on Escape
#   data-folder  a bad OSTREVANNE_DATA (status 2) or no data folder at all (1): one line
#                from both programs; the build's programs read the source tree from /
#   no-opengl    an X server without GLX: one line and status 1 for both programs, and the
#                game's --record and --trace files left behind by none
#   user-dirs    user-dirs.dirs a named pipe or a link to /dev/zero: F12 saves into
#                ~/Pictures and says why, the game plays on and quits on Escape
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
  quit_with_escape "the game"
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
    OSTREVANNE_DATA="$data" start_game "$data" "$GAME"
    play_to_title_and_quit
  done
  # Every picture spoilt the same way at once (missing: all but the blank one, which only
  # the end of the title screen loads, since a folder with no picture is no data folder);
  # the replay test takes them one by one.
  for how in missing empty truncated random 1x1; do
    note "pictures: $how"
    make_data "$data"
    if [ "$how" = missing ]; then
      find "$data/img" -name '*.png' -not -name blank.png -delete
    else
      for f in "$data"/img/*.png; do spoil "$f" "$how"; done
    fi
    OSTREVANNE_DATA="$data" start_game "$data" "$GAME"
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
    quit_with_escape "pictures $how"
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
    OSTREVANNE_DATA="$data" start_game "$data" "$GAME"
    # A game that hangs in its start-up shows no title screen within the time.
    wait_window 60
    poll_for 20 "$img" title
    key_down Return
    poll_for 10 "$img" stage
    key_up Return
    quit_with_escape "$c"
    no_reports "$work/game.err"
    # SFML has lines of its own (Xvfb cannot set vertical sync; music that did not open
    # cannot play), as it has with the file missing; none of them names the file.
    grep -F "$what" "$work/game.err" >"$work/lines" || true
    if [ "$how" = 4096-wide ]; then
      [ ! -s "$work/lines" ] || fail "$c: standard error: $(cat "$work/lines")"
    else
      [ "$(wc -l <"$work/lines")" = 1 ] || fail "$c: not one line names $what"
      grep -q "^ostrevanne: not using $data/$what: " "$work/lines" ||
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

# one_line PROGRAM STATUS LINE COMMAND...: COMMAND, run from $work, ends with STATUS and
# LINE alone on standard error, and prints nothing.
one_line() {
  local name="$1" want="$2" line="$3" err="$work/err" out="$work/out"
  shift 3
  status=0
  (cd "$work" && run_game_for 20 "$@") <<<"5" >"$out" 2>"$err" || status=$?
  [ "$status" = "$want" ] || fail "$name: status $status, not $want; stderr: $(head -c 600 "$err")"
  no_reports "$err"
  [ "$(cat "$err")" = "$line" ] || fail "$name: stderr '$(cat "$err")', not '$line'"
  [ ! -s "$out" ] || fail "$name: wrote to standard output"
  note "$name: status $status, '$line'"
}

data_folder() {
  : "${INSTALLED_GAME:?}" "${INSTALLED_REPLAY:?}"
  unset OSTREVANNE_DATA
  local entry value why program line
  mkdir -p "$work/no-img/music" "$work/emptied/img" "$work/emptied/music"
  : >"$work/a-file"
  # OSTREVANNE_DATA|WHAT IS WRONG WITH IT
  local bad=("$work/none|no such folder" "$work/a-file|not a folder"
    "$work/no-img|no img/ folder in it" "$work/emptied|its img/ folder is empty")
  for entry in "${bad[@]}"; do
    value="${entry%%|*}" why="${entry#*|}"
    one_line "game, OSTREVANNE_DATA=$value" 2 "ostrevanne: OSTREVANNE_DATA=$value: $why" \
      env "OSTREVANNE_DATA=$value" "$GAME"
    one_line "replay, OSTREVANNE_DATA=$value" 2 \
      "ostrevanne-replay: OSTREVANNE_DATA=$value: $why" env "OSTREVANNE_DATA=$value" "$REPLAY"
  done

  # The programs built for installing, in the build folder: no data folder beside them.
  for program in "$INSTALLED_GAME" "$INSTALLED_REPLAY"; do
    line="$(basename "$program"): no data folder: $(readlink -f "$(dirname "$program")")"
    line+="/../share/ostrevanne: no such folder"
    line+=" (OSTREVANNE_DATA may name the folder that holds img/ and music/)"
    one_line "$(basename "$program"), installed nowhere" 1 "$line" "$program"
  done

  note "the build's game from /: the title screen, Escape"
  start_game / "$GAME"
  play_to_title_and_quit
  note "the build's replay tool from /: the trace and frames of a run in the tree"
  local script="$work/script" shots=()
  printf '400\n1 Return\n60 Right\n' >"$script"
  for at in tree root; do
    mkdir -p "$work/$at"
    shots=(--shot "300=$work/$at/title.png" --shot "461=$work/$at/stage.png")
    status=0
    case "$at" in
      tree) (cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" "${shots[@]}" "$script") ;;
      root) (cd / && run_game "$REPLAY" "${shots[@]}" "$script") ;;
    esac >"$work/$at.trace" 2>"$work/$at.err" || status=$?
    [ "$status" = 0 ] || fail "replay from the $at: status $status: $(cat "$work/$at.err")"
    [ ! -s "$work/$at.err" ] || fail "replay from the $at: stderr $(cat "$work/$at.err")"
  done
  cmp -s "$work/tree.trace" "$work/root.trace" || fail "the trace from / differs from the tree's"
  for shot in title stage; do
    cmp -s "$work/tree/$shot.png" "$work/root/$shot.png" ||
      fail "the $shot frame from / differs from the tree's"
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

# Opened blocking, a pipe held F12 (and the game, Escape and SIGTERM with it) in open();
# read to its end, /dev/zero aborted the game with bad_alloc.
user_dirs() {
  local how user_dirs="$XDG_CONFIG_HOME/user-dirs.dirs" deadline line since
  live="$work/live.trace"
  for how in fifo dev-zero; do
    note "user-dirs.dirs as $how"
    rm -rf "$user_dirs" "$HOME/Pictures"
    case "$how" in
      fifo) mkfifo "$user_dirs" ;;
      dev-zero) ln -s /dev/zero "$user_dirs" ;;
    esac
    start_game "$OSTREVANNE_ROOT" "$GAME" --trace "$live"
    wait_window 60
    xdotool windowfocus --sync "$win"
    wait_for 30 0 '.level == 0'
    press F12
    deadline=$((SECONDS + 20))
    until grep -q '^ostrevanne: .*screenshot' "$work/game.err"; do
      game_alive || fail "$how: the game ended on F12"
      [ "$SECONDS" -lt "$deadline" ] || fail "$how: F12 said nothing within 20 s"
      sleep 0.1
    done
    line="$(grep '^ostrevanne: .*screenshot' "$work/game.err")"
    [[ "$line" == "ostrevanne: screenshot saved to $HOME/Pictures/Ostrevanne/"*".png; $user_dirs cannot be read (it is not a regular file)" ]] ||
      fail "$how: F12 said: $line"
    [ "$(find "$HOME/Pictures/Ostrevanne" -name '*.png' | wc -l)" = 1 ] || fail "$how: not one picture"
    # Passes go on after it.
    since="$(now_tick)"
    wait_for 10 "$((since + 30))" 'true'
    quit_with_escape "$how"
    no_reports "$work/game.err"
  done
}

case "${1:-}" in
  no-display) no_display ;;
  no-opengl) no_opengl ;;
  no-opengl-here) no_opengl_here ;;
  no-sound) no_sound ;;
  files) files ;;
  unusable) unusable ;;
  streams) streams ;;
  data-folder) data_folder ;;
  user-dirs) user_dirs ;;
  *) fail "usage: game-faults.sh no-display|no-sound|files|unusable|streams|data-folder|no-opengl|user-dirs" ;;
esac
note ok
