#!/usr/bin/env bash
# install.sh BUILD: the game installed as a player installs it, into temporary prefixes,
# then started from / (once through PATH, once through a link to the launcher, as a
# player's ~/bin might hold), and removed again by its list of installed files.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${SHOT_CHECK:?}" "${CLOSE_WINDOW:?}"
build="$1"
root="$OSTREVANNE_ROOT"

# install PREFIX: installs the game there; checks the layout against the tree.
install_into() {
  local p="$1" f
  cmake --install "$build" --prefix "$p" --component game >"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
  [ -x "$p/bin/ostrevanne" ] || fail "no launcher $p/bin/ostrevanne"
  [ -x "$p/libexec/ostrevanne/ostrevanne" ] || fail "no program under $p/libexec/ostrevanne"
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
# pictures), and ends it.
run_installed() {
  start_game / "$@"
  wait_window 60
  poll_for 10 "$p/share/ostrevanne/img" logo
}

note "a prefix with a plain path: started through PATH, quit with Escape"
p="$work/prefix"
install_into "$p"
grep -qx "Exec=$p/bin/ostrevanne" "$desktop" || fail "Exec is not the launcher: $(grep Exec "$desktop")"
run_installed env "PATH=$p/bin:$PATH" ostrevanne
key_down Escape
wait_exit 10
key_up Escape
[ "$status" = 0 ] || fail "status $status on Escape"
no_reports "$work/game.err"
uninstall "$p"

note "a prefix with a space: started through a link to the launcher, closed as a window"
p="$work/a prefix"
install_into "$p"
grep -qx "Exec=\"$p/bin/ostrevanne\"" "$desktop" ||
  fail "Exec is not the quoted launcher: $(grep Exec "$desktop")"
mkdir -p "$work/bin"
ln -s "$p/bin/ostrevanne" "$work/bin/ostrevanne"
run_installed "$work/bin/ostrevanne"
"$CLOSE_WINDOW" "$win" || fail "could not send the close request"
wait_exit 10
[ "$status" = 0 ] || fail "status $status on a close request"
no_reports "$work/game.err"
uninstall "$p"
note ok
