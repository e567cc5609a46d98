#!/usr/bin/env bash
# What a player reads when the game starts: scripts/run on a built tree says its stages
# ("run: building", "run: starting") and nothing of the build's, the game says its version;
# the game on a machine without a sound device says that in its own one line, without
# ALSA's, OpenAL's or SFML's lines, unless OSTREVANNE_DEBUG asks for them.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}"
out="$work/out" err="$work/err"
version="$(sed -nE 's/^project\(Ostrevanne VERSION ([0-9.]+) .*/\1/p' "$OSTREVANNE_ROOT/CMakeLists.txt")"

note "scripts/run --version on a built tree: its stages, then the version"
(cd "$work" && "$OSTREVANNE_ROOT/scripts/run" --version) >"$out" 2>"$err" ||
  fail "scripts/run --version failed: $(cat "$err")"
[ "$(cat "$out")" = "ostrevanne $version" ] || fail "scripts/run --version printed: $(cat "$out")"
# A machine that lacks a package also gets the line that says how many it installs.
stages="$(grep -v '^run: installing [0-9]* packages' "$err" || true)"
[ "$stages" = $'run: building\nrun: starting' ] ||
  fail "scripts/run said other than its stages:"$'\n'"$(cat "$err")"

# ALSA with a configuration of nothing has no default device on any machine, and says so
# in lines of its own; OpenAL then finds no device.
printf '\n' >"$work/asound.conf"
no_sound=(env ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH="$work/asound.conf")

note "no sound device: the game's own line only"
start_game "$OSTREVANNE_ROOT" "${no_sound[@]}" "$GAME"
wait_window 60
quit_with_escape "the game without a sound device"
no_reports "$work/game.err"
[ "$(cat "$work/game.err")" = "ostrevanne: no sound device; playing without sound" ] ||
  fail "without a sound device the game said:"$'\n'"$(cat "$work/game.err")"

note "OSTREVANNE_DEBUG: the libraries' own lines too"
OSTREVANNE_DEBUG=1 start_game "$OSTREVANNE_ROOT" "${no_sound[@]}" "$GAME"
wait_window 60
quit_with_escape "the game with OSTREVANNE_DEBUG"
grep -q '^ALSA lib ' "$work/game.err" || fail "OSTREVANNE_DEBUG showed no line of ALSA's"
grep -q '^AL lib: ' "$work/game.err" || fail "OSTREVANNE_DEBUG showed no line of OpenAL's"
grep -qxF "ostrevanne: no sound device; playing without sound" "$work/game.err" ||
  fail "OSTREVANNE_DEBUG lost the game's own line"
note ok
