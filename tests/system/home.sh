#!/usr/bin/env bash
# A settings file and a state file in the machine's own home change no test's result: a
# home whose files move every key the play test uses and make the window full screen, and
# the play test passes all the same, leaving that home as it was. (This script does not
# source lib.sh, whose fresh folders are what it checks.)
set -euo pipefail
: "${GAME:?}" "${OSTREVANNE_ROOT:?}"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config/ostrevanne" "$home/.local/state/ostrevanne"
printf '[keys]\njump = Space\nthrust = J\nstart = Z\nleft = H\nright = L\n' \
  >"$home/.config/ostrevanne/settings.ini"
printf '[window]\nfullscreen = true\nwidth = 768\nheight = 720\n[music]\nmuted = true\n' \
  >"$home/.local/state/ostrevanne/state.ini"
cp -r "$home" "$home.before"
trap 'rm -rf "$home" "$home.before"' EXIT
env -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$home" \
  bash "$OSTREVANNE_ROOT/tests/system/play.sh" binary "$GAME"
diff -r "$home.before" "$home" || { echo "FAIL: the home's files changed" >&2; exit 1; }
echo "-- ok: the home's settings and state were not read, nor written"
