#!/usr/bin/env bash
# The game's command line as a player types it: --help and --version answer and exit 0 (1
# when what they print is lost), and every bad option or value gets one line on standard
# error that names it and points to --help, with status 2, before a display or a file is
# touched: the same with DISPLAY set and unset. However odd or long the argument, both
# programs' lines stay one short line, its control characters quoted. --replay - reads the
# script from standard input.
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}"
out="$work/out" err="$work/err"

# game DISPLAY ARG...: runs the game in $work with DISPLAY as given ("unset": none); sets
# status, with standard output and error in $out and $err.
game() {
  local display="$1"
  shift
  status=0
  (
    if [ "$display" = unset ]; then unset DISPLAY; fi
    cd "$work"
    run_game "$GAME" "$@"
  ) >"$out" 2>"$err" </dev/null || status=$?
  no_reports "$err"
}

displays=(unset "$DISPLAY")

note "--help: every option, on standard output, status 0"
for display in "${displays[@]}"; do
  game "$display" --help
  [ "$status" = 0 ] || fail "--help (DISPLAY $display): status $status; $(cat "$err")"
  [ ! -s "$err" ] || fail "--help (DISPLAY $display) wrote to standard error: $(cat "$err")"
  head -n 1 "$out" | grep -q '^usage: ostrevanne' || fail "--help starts '$(head -n 1 "$out")'"
  for option in --record --trace --replay --fullscreen --scale --help --version; do
    grep -qE "^ +(-h, )?$option( |$)" "$out" ||
      fail "--help does not list $option:"$'\n'"$(cat "$out")"
  done
done
cp "$out" "$work/help"

note "-h is --help; the help names the settings and state files this run reads"
game "$DISPLAY" -h
if [ "$status" != 0 ] || ! cmp -s "$out" "$work/help"; then
  fail "-h (status $status) is not --help"
fi
status=0
(cd "$work" && XDG_CONFIG_HOME=/nowhere/cfg XDG_STATE_HOME=relative HOME=/nowhere/home \
  run_game "$GAME" --help) >"$out" 2>"$err" || status=$?
[ "$status" = 0 ] || fail "--help with other folders: status $status; $(cat "$err")"
for line in '  settings.ini    /nowhere/cfg/ostrevanne/settings.ini' \
  '  state.ini       /nowhere/home/.local/state/ostrevanne/state.ini' \
  '  ostrevanne.log  /nowhere/home/.local/state/ostrevanne/ostrevanne.log'; do
  grep -qxF "$line" "$out" || fail "--help names other files:"$'\n'"$(grep '\.ini\|\.log' "$out")"
done

note "--version: the project's version, status 0"
version="$(sed -nE 's/^project\(Ostrevanne VERSION ([0-9.]+) .*/\1/p' "$OSTREVANNE_ROOT/CMakeLists.txt")"
[ -n "$version" ] || fail "no version in project() of CMakeLists.txt"
for display in "${displays[@]}"; do
  game "$display" --version
  [ "$status" = 0 ] || fail "--version (DISPLAY $display): status $status; $(cat "$err")"
  [ ! -s "$err" ] || fail "--version (DISPLAY $display) wrote to standard error: $(cat "$err")"
  if [ "$(cat "$out")" != "ostrevanne $version" ] || [ "$(wc -l <"$out")" != 1 ]; then
    fail "--version printed '$(cat "$out")', not 'ostrevanne $version'"
  fi
done
note "ostrevanne $version"

note "--help and --version with nowhere to print: one line, status 1"
# ARGS|WHERE STANDARD OUTPUT GOES: a file, or "closed"
lost=("--help|/dev/full" "--version|/dev/full" "--help|closed" "--version|closed")
for entry in "${lost[@]}"; do
  args="${entry%%|*}" to="${entry#*|}"
  status=0
  if [ "$to" = closed ]; then
    (cd "$work" && run_game "$GAME" "$args") >&- 2>"$err" || status=$?
  else
    (cd "$work" && run_game "$GAME" "$args") >"$to" 2>"$err" || status=$?
  fi
  [ "$status" = 1 ] || fail "$args to $to: status $status; $(cat "$err")"
  [ "$(cat "$err")" = "ostrevanne: cannot write to standard output" ] ||
    fail "$args to $to: standard error '$(cat "$err")'"
done

note "bad options and values: one line naming it, a pointer to --help, status 2"
# ARGS|WHAT THE LINE MUST NAME. The record file must not be made when a later argument is
# bad, since nothing is touched before all of them are read.
bad=(
  "--bogus|\"--bogus\""
  "-v|\"-v\""
  "stray|\"stray\""
  "--scale 0|--scale \"0\""
  "--scale 9|--scale \"9\""
  "--scale 10|--scale \"10\""
  "--scale x|--scale \"x\""
  "--scale -1|--scale \"-1\""
  "--scale=|--scale"
  "--scale|--scale"
  "--record|--record"
  "--trace|--trace"
  "--replay|--replay"
  "--help=1|--help"
  "--fullscreen=yes|--fullscreen"
  "--version --scale 3.5|--scale \"3.5\""
  "--help --bogus|\"--bogus\""
  "--record rec.txt --scale 9|--scale \"9\""
)
for entry in "${bad[@]}"; do
  args="${entry%%|*}" named="${entry#*|}"
  first=""
  for display in "${displays[@]}"; do
    rm -f "$work/rec.txt"
    # shellcheck disable=SC2086  # the arguments are split as a shell would split them
    game "$display" $args
    what="'$args' (DISPLAY $display)"
    [ "$status" = 2 ] || fail "$what: status $status; $(cat "$err")"
    [ ! -s "$out" ] || fail "$what wrote to standard output: $(cat "$out")"
    [ "$(wc -l <"$err")" = 1 ] || fail "$what: standard error is not one line: $(cat "$err")"
    line="$(cat "$err")"
    [[ "$line" == ostrevanne:* ]] || fail "$what: the line does not start with the program's name: $line"
    [[ "$line" == *"$named"* ]] || fail "$what: the line does not name $named: $line"
    [[ "$line" == *"ostrevanne --help"* ]] || fail "$what: the line does not point to --help: $line"
    [ ! -e "$work/rec.txt" ] || fail "$what made the record file"
    [ -z "$first" ] || [ "$line" = "$first" ] || fail "$what: '$line', but '$first' without a display"
    first="$line"
  done
  note "'$args': $line"
done

note "--replay -: the script from standard input, as the replay tool reads it"
printf '20\n1 Return\n9 Right\n' >"$work/short.script"
status=0
(cd "$OSTREVANNE_ROOT" && run_game_for 60 "$GAME" --replay - --trace "$work/stdin.trace") \
  <"$work/short.script" >"$out" 2>"$err" || status=$?
no_reports "$err"
[ "$status" = 0 ] || fail "--replay -: status $status; $(head -c 600 "$err")"
(cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" "$work/short.script") >"$work/tool.trace" ||
  fail "the replay tool failed on the script"
cmp -s "$work/stdin.trace" "$work/tool.trace" ||
  fail "--replay -: the trace ($(wc -l <"$work/stdin.trace") lines) differs from the tool's"
[ ! -e "$OSTREVANNE_ROOT/-" ] && [ ! -e "$work/-" ] || fail "--replay - made a file named -"
# Standard input is a file like any other: no output may be written over it.
cp "$work/short.script" "$work/in.script"
status=0
(cd "$work" && run_game "$GAME" --replay - --record in.script) <"$work/in.script" >"$out" \
  2>"$err" || status=$?
[ "$status" = 2 ] || fail "--replay - --record of standard input's file: status $status"
cmp -s "$work/short.script" "$work/in.script" || fail "--replay - --record wrote over its script"
note "--replay - and --record of the same file: $(cat "$err")"
status=0
(cd "$work" && run_game "$GAME" --replay -) <&- >"$out" 2>"$err" || status=$?
[ "$status" = 2 ] || fail "--replay - with standard input closed: status $status; $(cat "$err")"
[ "$(cat "$err")" = "ostrevanne: --replay: cannot read script from standard input: it is closed" ] ||
  fail "--replay - with standard input closed: '$(cat "$err")'"
note "$(wc -l <"$work/stdin.trace") passes from standard input, traced as the tool traces them"

note "arguments with control characters or of 100 KB: still one short line, status 2"
long="$(printf '%*s' 100000 '' | tr ' ' x)"
# PROGRAM|ARG...: the arguments, split on "|"; both programs' lines come from one rule.
odd=(
  $'game|--bo\ngus\x1b[31m'
  "game|--$long"
  "game|--scale|$long"
  $'game|--record|/nonexistent/a\nb\x1b[31m'
  "game|--record|/nonexistent/$long"
  $'game|--replay|no\nsuch\r'
  $'replay|--bo\ngus'
  $'replay|--shot|x\ny'
  $'replay|no\nsuch\x1b[2J'
  "replay|$work/$long"
)
for entry in "${odd[@]}"; do
  IFS='|' read -r -d '' -a args < <(printf '%s\0' "$entry") || true
  program="${args[0]}"
  args=("${args[@]:1}")
  status=0
  if [ "$program" = game ]; then
    (cd "$work" && run_game "$GAME" "${args[@]}") >"$out" 2>"$err" </dev/null || status=$?
  else
    (cd "$work" && run_game "$REPLAY" "${args[@]}") >"$out" 2>"$err" </dev/null || status=$?
  fi
  what="$program $(printf '%q ' "${args[@]}")"
  what="${what:0:80}"
  [ "$status" = 2 ] || fail "$what: status $status; $(head -c 600 "$err")"
  [ "$(wc -l <"$err")" = 1 ] || fail "$what: standard error is not one line: $(head -c 600 "$err")"
  [ "$(wc -c <"$err")" -le 513 ] || fail "$what: a line of $(wc -c <"$err") bytes"
  ! LC_ALL=C grep -q '[[:cntrl:]]' "$err" || fail "$what: a control character in: $(cat -v "$err")"
  note "$(head -c 100 "$err")"
done
note "ok"
