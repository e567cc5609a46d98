#!/usr/bin/env bash
# What the game says on standard error reaches a player without a terminal: the real game,
# started as from a menu, keeps its lines in $XDG_STATE_HOME/ostrevanne/ostrevanne.log, the
# run before's in ostrevanne.log.1; a state folder it cannot write in costs one line and
# nothing else; the replay tool keeps no log.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}"
export ALSOFT_DRIVERS=null
unset DBUS_SESSION_BUS_ADDRESS
log="$XDG_STATE_HOME/ostrevanne/ostrevanne.log"

# play_once SETTING: a run with an unusable settings line naming SETTING, ended by Escape.
play_once() {
  mkdir -p "$XDG_CONFIG_HOME/ostrevanne"
  printf '[general]\n%s = true\n' "$1" >"$XDG_CONFIG_HOME/ostrevanne/settings.ini"
  KEEP_STATE=1 start_game "$OSTREVANNE_ROOT" "$GAME"
  wait_window 60
  focus_window "$win"
  quit_with_escape "$1"
  no_reports "$work/game.err"
}

note "a first run: the log holds the game's lines, as standard error had them"
rm -rf "$XDG_STATE_HOME/ostrevanne"
play_once first_unknown_switch
[ -f "$log" ] || fail "no $log"
grep -q first_unknown_switch "$log" || fail "the log lacks the settings line: $(cat "$log")"
# Every line of the log is one of standard error's, in its order.
grep -xF -f "$log" "$work/game.err" | cmp -s - "$log" ||
  fail "the log is not standard error's lines: $(diff "$log" "$work/game.err")"
[ ! -e "$log.1" ] || fail "a first run left $log.1"

note "a second run: the first's log is kept as ostrevanne.log.1"
cp "$log" "$work/first.log"
play_once second_unknown_switch
cmp -s "$work/first.log" "$log.1" || fail "ostrevanne.log.1 is not the first run's log"
grep -q second_unknown_switch "$log" && ! grep -q first_unknown_switch "$log" ||
  fail "the second run's log: $(cat "$log")"

note "the replay tool keeps no log"
cp "$log" "$work/second.log"
(cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" tests/scripts/kill-enemy.txt) >/dev/null ||
  fail "the replay tool failed"
cmp -s "$work/second.log" "$log" && cmp -s "$work/first.log" "$log.1" ||
  fail "the replay tool touched the log"

note "a state folder that cannot be written: one line, and the game plays as ever"
: >"$work/not-a-folder"
XDG_STATE_HOME="$work/not-a-folder" play_once third_unknown_switch
grep -qxF "ostrevanne: no log file: cannot make $work/not-a-folder/ostrevanne: Not a directory" \
  "$work/game.err" || fail "the game said: $(cat "$work/game.err")"
grep -q third_unknown_switch "$work/game.err" || fail "standard error lost the settings line"
note ok
