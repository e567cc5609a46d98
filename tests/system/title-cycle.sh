#!/usr/bin/env bash
# A whole cycle of the title in the window through X, under the reuse check
# (OSTREVANNE_CHECK_REUSE=1): a pass whose picture the game would take for the one the
# window shows is drawn and shown anyway, and compared with it; none may differ. The cycle
# runs from the splash through the rise, the rest and the rise off the screen to the start
# over (past title tick 4048) and into the next rise, and on the way the picture changes in
# every way a player can make it change while it stands still: notices coming and going
# (M twice), the prompt appearing, a pause and its resume, the window covered and
# uncovered, F12, and F11 to full screen (the world at 3x) and back.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${COVER:?}"

export ALSOFT_DRIVERS=null OSTREVANNE_CHECK_REUSE=1
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
live="$work/live.trace"
# The passes go on while F11's new window waits for the focus.
mkdir -p "$XDG_CONFIG_HOME/ostrevanne"
printf '[general]\npause_on_focus_loss = false\n' >"$XDG_CONFIG_HOME/ostrevanne/settings.ini"

start_game "$OSTREVANNE_ROOT" "$GAME" --trace "$live"
wait_window 60
focus_window "$win"
wait_for 60 0 '.title.titleTicks > 20'

note "notices come and go over the still title; then the prompt"
press m
press m
wait_for 60 "$seen" '.title.titleTicks > 400'

note "paused and resumed"
press p
sleep 0.5
press p
wait_for 30 "$seen" 'true'

note "covered and uncovered"
cover
sleep 0.5
uncover

note "F12"
press F12
within 10 "F12 saved nothing" grep -q '^ostrevanne: screenshot saved to ' "$work/game.err"

note "F11 to full screen and back"
press F11
wait_geometry 20 1024 768
focus_window "$win"
sleep 0.5
press F11
wait_geometry 20 512 480
focus_window "$win"

note "on to the start over and into the next rise"
wait_for 240 "$seen" '.tick > 4300 and .title.titleTicks < 600 and .title.titleY < 140'
quit_with_escape "the title's cycle"
said="$(grep '^ostrevanne: reuse check' "$work/game.err" || true)"
note "$said"
[ -n "$said" ] || fail "the reuse check said nothing"
grep -qx 'ostrevanne: reuse check: [1-9][0-9]* passes compared, 0 different' <<<"$said" ||
  fail "the reuse check: $said"
note "ok"
