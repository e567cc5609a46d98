#!/usr/bin/env bash
# install.sh BUILD: the game installed as a player installs it, into temporary prefixes,
# then started from / (once through PATH, once through a link to the program, as a
# player's ~/bin might hold), the replay tool run from a folder of its own, and both
# removed again by their list of installed files.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${SHOT_CHECK:?}" "${CLOSE_WINDOW:?}" "${REPLAY:?}"
build="$1"
root="$OSTREVANNE_ROOT"

# install PREFIX: installs the game there; checks the layout against the tree.
install_into() {
  local p="$1" f
  cmake --install "$build" --prefix "$p" --component game >"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
  [ -x "$p/bin/ostrevanne" ] || fail "no program $p/bin/ostrevanne"
  [ -x "$p/bin/ostrevanne-replay" ] || fail "no program $p/bin/ostrevanne-replay"
  # The programs of the build tree name the source tree; the installed ones must not.
  for f in ostrevanne ostrevanne-replay; do
    ! readelf -p .rodata "$p/bin/$f" | grep -qF "$root" || fail "$f names the source tree $root"
  done
  for f in ostrevanne ostrevanne-replay; do
    [ -s "$p/share/man/man6/$f.6" ] || fail "no manual page $f.6"
  done
  metainfo="$p/share/metainfo/org.ostrevanne.ostrevanne.metainfo.xml"
  [ -s "$metainfo" ] || fail "no metainfo"
  if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >"$work/validate.log" ||
      { cat "$work/validate.log" >&2; fail "the metainfo is not valid"; }
  fi
  for f in "$root"/img/*.png "$root"/music/*.ogg; do
    cmp -s "$f" "$p/share/ostrevanne/${f#"$root"/}" || fail "${f#"$root"/} not installed as it is"
  done
  [ "$(find "$p/share/ostrevanne" -type f | wc -l)" = \
    "$(find "$root/img" "$root/music" -type f \( -name '*.png' -o -name '*.ogg' \) | wc -l)" ] ||
    fail "the data folder holds other files than img/ and music/"
  for size in 64 256; do
    if [ -f "$root/icons/ostrevanne-$size.png" ]; then
      cmp -s "$root/icons/ostrevanne-$size.png" \
        "$p/share/icons/hicolor/${size}x$size/apps/ostrevanne.png" || fail "no $size px icon"
    fi
  done
  desktop="$p/share/applications/ostrevanne.desktop"
  [ -f "$desktop" ] || fail "no desktop entry"
  grep -qx 'Icon=ostrevanne' "$desktop" || fail "the desktop entry names no icon ostrevanne"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
  fi
}

# uninstall: removes the files listed by the last install; nothing but folders may be left.
uninstall() {
  local p="$1" left
  xargs -d '\n' rm -f -- <"$build/install_manifest_game.txt"
  left="$(find "$p" -not -type d)"
  [ -z "$left" ] || fail "left after removing the listed files: $left"
}

# run_installed COMMAND...: starts the installed game from /, sees its logo (it found its
# pictures), and checks that the desktop entry names the class its window has.
run_installed() {
  local class
  start_game / "$@"
  wait_window 60
  poll_for 10 "$p/share/ostrevanne/img" logo
  # WM_CLASS(STRING) = "name", "class"
  class="$(xprop -id "$win" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')"
  [ -n "$class" ] || fail "the window has no WM_CLASS: $(xprop -id "$win" WM_CLASS)"
  grep -qxF "StartupWMClass=$class" "$desktop" ||
    fail "the window's class is $class, the desktop entry's $(grep StartupWMClass "$desktop")"
}

# run_replay: the installed replay tool from a folder of its own, with a relative script and
# shot, gives the build's trace and writes the shot where it was started.
run_replay() {
  local here="$work/replay-here"
  mkdir -p "$here/shots"
  printf '1 Return\n30 Right\n10 A\n' >"$here/walk.txt"
  (cd "$OSTREVANNE_ROOT" && "$REPLAY" "$here/walk.txt") >"$work/build.trace" ||
    fail "the build's replay tool failed"
  (cd "$here" && "$p/bin/ostrevanne-replay" --shot 41=shots/last.png walk.txt) \
    >"$work/installed.trace" 2>"$work/replay.err" ||
    { cat "$work/replay.err" >&2; fail "the installed replay tool failed"; }
  cmp -s "$work/build.trace" "$work/installed.trace" ||
    fail "the installed replay tool's trace differs from the build's"
  [ -s "$here/shots/last.png" ] || fail "no shot in the folder the replay tool started in"
  "$p/bin/ostrevanne-replay" --help >"$work/help.out" || fail "--help: status $?"
  grep -q '^usage: ostrevanne-replay ' "$work/help.out" || fail "--help: $(cat "$work/help.out")"
  rm -rf "$here"
}

note "a prefix with a plain path: started through PATH, quit with Escape"
p="$work/prefix"
install_into "$p"
grep -qx "Exec=$p/bin/ostrevanne" "$desktop" || fail "Exec is not the game: $(grep Exec "$desktop")"
run_installed env "PATH=$p/bin:$PATH" ostrevanne
quit_with_escape "the game"
no_reports "$work/game.err"
note "the replay tool, from a folder of its own"
run_replay
# What an uninstall leaves of the data folder: its folders, empty.
find "$p/share/ostrevanne" -type f -delete
for f in ostrevanne ostrevanne-replay; do
  status=0
  (cd / && "$p/bin/$f") <<<"5" >"$work/out" 2>"$work/err" || status=$?
  line="$f: no data folder: $p/share/ostrevanne: its img/ folder is empty"
  line+=" (OSTREVANNE_DATA may name the folder that holds img/ and music/)"
  [ "$status" = 1 ] || fail "$f with an emptied data folder: status $status; $(cat "$work/err")"
  [ "$(cat "$work/err")" = "$line" ] || fail "$f with an emptied data folder: '$(cat "$work/err")'"
  note "$f with an emptied data folder: status 1, '$line'"
done
uninstall "$p"

note "a prefix with a space: started through a link to the program, closed as a window"
p="$work/a prefix"
install_into "$p"
grep -qx "Exec=\"$p/bin/ostrevanne\"" "$desktop" ||
  fail "Exec is not the quoted game: $(grep Exec "$desktop")"
mkdir -p "$work/bin"
ln -s "$p/bin/ostrevanne" "$work/bin/ostrevanne"
run_installed "$work/bin/ostrevanne"
"$CLOSE_WINDOW" "$win" || fail "could not send the close request"
wait_exit 10
[ "$status" = 0 ] || fail "status $status on a close request"
no_reports "$work/game.err"
uninstall "$p"
# exec_program DESKTOP: the program named by the entry's Exec key (which holds nothing
# else), read as freedesktop.org's desktop-entry format says: the string escapes of every
# value first, then the quoting of an argument, then the field code %%.
exec_program() {
  local value word="" i c
  value="$(sed -n 's/^Exec=//p' "$1")"
  for ((i = 0; i < ${#value}; i++)); do
    c="${value:i:1}"
    if [ "$c" = '\' ]; then
      ((i += 1))
      case "${value:i:1}" in
        s) c=' ' ;;
        n) c=$'\n' ;;
        t) c=$'\t' ;;
        r) c=$'\r' ;;
        *) c="${value:i:1}" ;;
      esac
    fi
    word+="$c"
  done
  if [[ "$word" == \"*\" ]]; then
    word="${word:1:${#word}-2}"
    value="$word" word=""
    for ((i = 0; i < ${#value}; i++)); do
      c="${value:i:1}"
      if [ "$c" = '\' ]; then
        ((i += 1))
        c="${value:i:1}"
      fi
      word+="$c"
    done
  fi
  printf '%s' "${word//%%/%}"
}

# installed_pid PROGRAM: the process running PROGRAM, if any.
installed_pid() {
  local exe
  for exe in /proc/[0-9]*/exe; do
    if [ "$(readlink "$exe" 2>/dev/null)" = "$1" ]; then
      exe="${exe#/proc/}"
      echo "${exe%/exe}"
      return 0
    fi
  done
}

note "prefixes that the entry must quote or escape, and a relative one: started by its entry"
for name in rel/prefix café "50%" "it's" '$HOME' 'a"quote' 'a`tick'; do
  p="$work/$name"
  if [ "$name" = rel/prefix ]; then
    # As given on the command line, relative to the folder cmake runs in.
    (cd "$work" && install_into "$name")
    desktop="$p/share/applications/ostrevanne.desktop"
  else
    install_into "$p"
  fi
  program="$(exec_program "$desktop")"
  [ "$program" = "$p/bin/ostrevanne" ] ||
    fail "$name: the entry's $(grep Exec= "$desktop") names '$program'"
  # GLib checks the program's path before it expands the field codes, so it refuses an
  # entry whose path holds a %, escaped as the desktop-entry format says or not.
  if [[ "$name" != *%* ]]; then
    gio launch "$desktop" >"$work/gio.log" 2>&1 || fail "$name: gio launch: $(cat "$work/gio.log")"
    deadline=$((SECONDS + 30)) win=""
    while [ -z "$win" ]; do
      [ "$SECONDS" -lt "$deadline" ] || fail "$name: no window 30 s after gio launch"
      win="$(xdotool search --name '^Ostrevanne$' 2>/dev/null | head -n 1 || true)"
      sleep 0.1
    done
    pid="$(installed_pid "$p/bin/ostrevanne")"
    [ -n "$pid" ] || fail "$name: the window is not the installed game's"
    "$CLOSE_WINDOW" "$win" || fail "$name: could not send the close request"
    while kill -0 "$pid" 2>/dev/null; do
      [ "$SECONDS" -lt "$deadline" ] || fail "$name: the game still runs after its close request"
      sleep 0.1
    done
  fi
  note "$name: $(grep Exec= "$desktop")"
  (cd "$work" && uninstall "$p")
done
note ok
