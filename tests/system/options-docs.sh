#!/usr/bin/env bash
# options-docs.sh: each program's options are the same three ways a reader meets them:
# its --help, its manual page's option entries, and (for the game) the README's Options
# section. An option added to one and forgotten in another fails here.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}"

# The long options a text names, one a line, sorted.
options_in() { grep -oE -- '--[a-z][a-z-]*' | sort -u; }

# man_options PAGE: the options of the page's entries (a .TP followed by .B or .BI).
man_options() {
  sed 's/\\-/-/g' "$1" | awk 'prev == ".TP" && /^\.BI? / { print } { prev = $0 }' | options_in
}

# readme_options: the options the README's Options section names.
readme_options() {
  awk '/^## / { on = ($0 == "## Options") } on' "$OSTREVANNE_ROOT/README.md" | options_in
}

# same WHAT A B: the two lists of options are equal.
same() {
  if [ "$2" != "$3" ]; then
    fail "$1 differ: $(diff <(echo "$2") <(echo "$3") | grep '^[<>]' | tr '\n' ' ')"
  fi
}

man="$OSTREVANNE_ROOT/docs/man"
game_help="$(run_game "$GAME" --help | options_in)"
replay_help="$(run_game "$REPLAY" --help | options_in)"
[ -n "$game_help" ] && [ -n "$replay_help" ] || fail "a --help names no option"

same "the game's --help (<) and its manual page (>)" "$game_help" "$(man_options "$man/ostrevanne.6.in")"
same "the game's --help (<) and the README (>)" "$game_help" "$(readme_options)"
same "the replay tool's --help (<) and its manual page (>)" "$replay_help" \
  "$(man_options "$man/ostrevanne-replay.6.in")"
# Each --help reads whole in an 80-column terminal; the lines naming this run's files hold
# the test's own long paths, so they are left out.
for program in "$GAME" "$REPLAY"; do
  wide="$(run_game "$program" --help | grep -vF "$work" | awk 'length > 80' || true)"
  [ -z "$wide" ] || fail "$(basename "$program") --help has lines over 80 columns: $wide"
done
note "the game's options: $(tr '\n' ' ' <<<"$game_help")"
note "the replay tool's options: $(tr '\n' ' ' <<<"$replay_help")"
