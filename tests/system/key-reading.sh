#!/usr/bin/env bash
# The game reads all its keys with one look at the keyboard a pass; each key must be down
# exactly when SFML's isKeyPressed says so, under a US, a French and a Russian layout.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${KEY_READING:?}"

for layout in us fr ru; do
  setxkbmap "$layout" || fail "setxkbmap $layout failed"
  "$KEY_READING" >"$work/read.out" || fail "under '$layout': $(tail -n 20 "$work/read.out")"
  note "$layout: $(tail -n 1 "$work/read.out")"
done
setxkbmap us
note "ok"
