#!/usr/bin/env bash
# The replay tool against bad input. Groups, one per test:
#   files    each picture and the music missing, empty, truncated, random or of the wrong
#            size: the run goes on, and its trace is the one of the good files but for the
#            stars picture's size, which the splash's records show as `starsRect`
#   unusable pictures it must never hand to SFML: each is named in one line and counts as
#            missing, to the very trace and frames of the run without it
#   scripts  binary garbage and outsized lines as scripts: exit 2 naming the first bad
#            line, in one short printable line, and no trace
#   streams  standard input and output closed, full or of the wrong kind, pictures that
#            cannot be saved or are not PNG, shots from a removed folder, endless scripts:
#            the tool ends within seconds, with the status and the one line that say what
#            happened
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${REPLAY:?}" "${FIXTURE:?}"

# A run through every phase: the splash, the title long enough to start over (and so to
# rewind the music), stage one with walking, jumps, thrusts and crouching, and Escape.
# Frames are drawn only for saved passes, so a few are saved: splash, title, stage, close.
script="$work/script"
cat >"$script" <<'EOF'
4300
1 Return
60 Right
10 S
5 A
5
5 A
30 Left S
3 Down A
200 Right A
1 Escape
EOF
shots=(--shot "100=splash.png" --shot "2000=title.png" --shot "4400=stage.png"
  --shot "4620=close.png")

# normalised TRACE: the trace without the splash records' starsRect, the one value that
# shows the stars picture's own size.
normalised() {
  sed -E '/"titleTicks":0,/ s/"starsRect":\[[-0-9,]*\],?//' "$1"
}

# replay_in DIR NAME: runs the script in DIR, with DIR for its data folder; trace in
# $work/NAME.trace. The run takes well under a second; one that has not ended after 10 s
# hangs.
replay_in() {
  status=0
  (cd "$1" && OSTREVANNE_DATA="$1" run_game_for 10 "$REPLAY" "${shots[@]}" "$script") \
    >"$work/$2.trace" \
    2>"$work/$2.err" || status=$?
  [ "$status" != 124 ] || fail "$2: still running after 10 s"
  [ "$status" = 0 ] || fail "$2: status $status: $(tail -n 20 "$work/$2.err")"
  no_reports "$work/$2.err"
  for shot in splash title stage close; do
    [ -s "$1/$shot.png" ] || fail "$2: the frame $shot.png was not saved"
  done
}

files() {
  local data="$work/data" good="$work/good.normal" name
  make_data "$data"
  replay_in "$data" good
  [ "$(wc -l <"$work/good.trace")" = 4620 ] || fail "the good run did not trace 4620 passes"
  normalised "$work/good.trace" >"$good"

  cases=("music missing")
  for f in "$OSTREVANNE_ROOT"/img/*.png; do
    for how in missing empty truncated random 1x1; do
      cases+=("img/$(basename "$f") $how")
    done
  done
  for how in empty truncated random picture; do
    cases+=("music/title.ogg $how")
  done

  for c in "${cases[@]}"; do
    read -r what how <<<"$c"
    make_data "$data"
    if [ "$how" = missing ]; then rm -rf "${data:?}/$what"; else spoil "$data/$what" "$how"; fi
    name="${what//\//-}-$how"
    replay_in "$data" "$name"
    if ! cmp -s "$good" <(normalised "$work/$name.trace"); then
      diff <(normalised "$work/$name.trace") "$good" | head -n 6 >&2
      fail "$c: the trace differs from the good files' one"
    fi
    note "$c: same trace"
  done
}

# A folder or a named pipe (where SFML would wait for ever), a picture file over 64 MiB and
# a picture more than 4096 pixels wide, each against the run with that file missing; the
# blank picture is loaded four times as the title screen ends and named once. A picture
# 4096 wide is still used: the splash's records show its size.
unusable() {
  local data="$work/data" c what how name shot
  for c in "img/logo.png fifo" "img/tiles.png folder" "img/blank.png fifo" \
    "img/kavel.png over-64MiB" "img/stars_animate.png 4097-wide"; do
    read -r what how <<<"$c"
    name="${what//\//-}"
    make_data "$data"
    rm "$data/$what"
    replay_in "$data" "$name-missing"
    mkdir "$work/$name-missing"
    mv "$data"/*.png "$work/$name-missing/"
    make_data "$data"
    spoil "$data/$what" "$how"
    replay_in "$data" "$name-$how"
    cmp -s "$work/$name-missing.trace" "$work/$name-$how.trace" ||
      fail "$c: the trace differs from the one without $what"
    for shot in splash title stage close; do
      cmp -s "$work/$name-missing/$shot.png" "$data/$shot.png" ||
        fail "$c: the frame $shot.png differs from the one without $what"
    done
    [ "$(wc -l <"$work/$name-$how.err")" = 1 ] || fail "$c: standard error is not one line"
    grep -q "^ostrevanne-replay: not using $data/$what: " "$work/$name-$how.err" ||
      fail "$c: standard error does not name $what"
    note "$c: as without it; $(cat "$work/$name-$how.err")"
  done

  make_data "$data"
  spoil "$data/img/stars_animate.png" 4096-wide
  replay_in "$data" wide
  [ ! -s "$work/wide.err" ] || fail "4096 wide: standard error: $(cat "$work/wide.err")"
  grep -q '"titleTicks":0,.*"starsRect":\[0,0,4096,1\]' "$work/wide.trace" ||
    fail "4096 wide: the splash does not show the picture's size"
  note "img/stars_animate.png 4096-wide: used"
}

# refused NAME FILE LINE: the replay refuses FILE naming LINE ("any": some line the file has).
refused() {
  local err="$work/err" out="$work/out" message number lines
  status=0
  run_game "$REPLAY" "$2" >"$out" 2>"$err" || status=$?
  [ "$status" = 2 ] || fail "$1: status $status"
  [ ! -s "$out" ] || fail "$1: a trace was printed"
  no_reports "$err"
  [ "$(wc -l <"$err")" = 1 ] || fail "$1: stderr is not one line"
  message="$(cat "$err")"
  [ "${#message}" -le 300 ] || fail "$1: a message of ${#message} characters"
  LC_ALL=C grep -qv '[^ -~]' "$err" || fail "$1: unprintable bytes in '$message'"
  [[ "$message" =~ ^ostrevanne-replay:\ script\ line\ ([0-9]+):\  ]] ||
    fail "$1: no line named in '$message'"
  number="${BASH_REMATCH[1]}"
  if [ "$3" = any ]; then
    lines=$(($(wc -l <"$2") + 1))
    [ "$number" -ge 1 ] && [ "$number" -le "$lines" ] ||
      fail "$1: line $number named, of $lines"
  else
    [ "$number" = "$3" ] || fail "$1: line $number named, not $3"
  fi
  note "$1: $message"
}

scripts() {
  local s="$work/s"
  refused "a picture" "$OSTREVANNE_ROOT/img/logo.png" 1
  refused "the replay program itself" "$REPLAY" any
  "$FIXTURE" bytes 1 1048576 >"$s"
  refused "a mebibyte of random bytes" "$s" any
  { for _ in $(seq 5000); do echo "1 Right"; done; printf '\0\1\2 \377\n'; } >"$s"
  refused "garbage after 5000 good lines" "$s" 5001
  head -c 1000 /dev/zero >"$s"
  refused "NUL bytes only" "$s" 1
  head -c 4194304 /dev/zero | tr '\0' 9 >"$s"
  refused "a count of four million digits" "$s" 1
  { printf '1 '; head -c 4194304 /dev/zero | tr '\0' x; } >"$s"
  refused "a key of four million letters" "$s" 1
  printf '1\r2 Right\r3\r' >"$s"
  refused "lines ended by CR alone" "$s" 1
  { printf '\377\376'; printf '1 Right\n' | sed 's/./&\x00/g'; } >"$s"
  refused "a script in UTF-16" "$s" 1
  { printf '2\n# fine so far\n\n'; "$FIXTURE" bytes 7 300; } >"$s"
  (unset DISPLAY && refused "garbage, and no display either" "$s" any)
}

# NAME|STATUS|PASSES TRACED|THE ONE LINE ON STANDARD ERROR (a pattern; empty: none)|COMMAND
# COMMAND runs in a folder of good pictures and music, with `replay` for the tool; what it
# writes to standard output is the trace counted.
streams_cases=(
  "output closed|1|0|ostrevanne-replay: cannot run: standard output is closed, so the trace has nowhere to go|printf '5\n' | replay >&-"
  "output closed to --verify|1|0|ostrevanne-replay: cannot run: standard output is closed, so the lines of --verify have nowhere to go|printf '5\n' >$work/v.txt && replay --verify $work/v.txt >&-"
  "output full|1|0|ostrevanne-replay: cannot write the trace: No space left on device|printf '5\n' | replay >/dev/full"
  "shot into no folder|1|0|ostrevanne-replay: cannot write the frame of pass 3 to \"$work/none/x.png\"|printf '5\n' | replay --shot 3=$work/none/x.png"
  "shot onto a full disk|1|0|ostrevanne-replay: cannot write the frame of pass 3 to \"$work/full.png\"|printf '5\n' | replay --shot 3=$work/full.png"
  "shot cut short|1|0|ostrevanne-replay: cannot write the frame of pass 3 to \"$work/cut.png\"|printf '5\n' | (trap '' XFSZ; ulimit -f 2; replay --shot 3=$work/cut.png)"
  "shot as JPEG|2|0|ostrevanne-replay: --shot \"3=$work/a.jpg\": frames are saved as PNG only, so FILE must end in .png|printf '5\n' | replay --shot 3=$work/a.jpg"
  "shot as BMP|2|0|ostrevanne-replay: --shot \"3=$work/a.bmp\": frames are saved as PNG only*|printf '5\n' | replay --shot 3=$work/a.bmp"
  "shot without an extension|2|0|ostrevanne-replay: --shot \"3=$work/png\": frames are saved as PNG only*|printf '5\n' | replay --shot 3=$work/png"
  "shot in capitals|0|5||printf '5\n' | replay --shot 3=$work/CAPS.PNG"
  "relative shot, folder removed|2|0|ostrevanne-replay: --shot \"3=img/tiles.png\": a relative path, and the folder this was started in is gone*|mkdir $work/gone && cd $work/gone && rmdir $work/gone && printf '5\n' | replay --shot 3=img/tiles.png"
  "full shot, folder removed|0|5||mkdir $work/gone && cd $work/gone && rmdir $work/gone && printf '5\n' | replay --shot 3=$work/gone.png"
  "shot of a pass never run|0|5|ostrevanne-replay: --shot 6=\"$work/late.png\" saved nothing: the run ended after pass 5|printf '5\n' | replay --shot 5=$work/last.png --shot 6=$work/late.png"
  "input closed|2|0|ostrevanne-replay: cannot read script from standard input: it is closed|replay <&-"
  "input a folder|2|0|ostrevanne-replay: cannot read script from standard input: Is a directory|replay <\"$work\""
  "endless lines|2|0|ostrevanne-replay: script too long: more than 1000000 lines|yes '1 Right' | replay"
  "endless bytes|2|0|ostrevanne-replay: script too long: more than 64 MiB|yes \"1 \$(printf '%0999d' 0 | tr 0 ' ')Right\" | replay"
  "a byte-order mark|0|5||printf '\\357\\273\\2775\\n' | replay"
)

# replay ARG...: the replay tool, stopped if it still runs after a few seconds.
replay() { timeout -k 1 10 "${preloaded[@]}" "$REPLAY" "$@"; }

streams() {
  local data="$work/data" entry name want passes line command err="$work/err" out="$work/out"
  make_data "$data"
  ln -s /dev/full "$work/full.png"
  for entry in "${streams_cases[@]}"; do
    IFS='|' read -r name want passes line command <<<"$entry"
    status=0
    (cd "$data" && export OSTREVANNE_DATA="$data" && eval "$command") >"$out" 2>"$err" ||
      status=$?
    [ "$status" != 124 ] && [ "$status" != 137 ] || fail "$name: still running after 10 s"
    [ "$status" = "$want" ] || fail "$name: status $status, not $want; stderr: $(head -c 600 "$err")"
    no_reports "$err"
    [ "$(wc -l <"$out")" = "$passes" ] || fail "$name: $(wc -l <"$out") passes traced, not $passes"
    if [ -z "$line" ]; then
      [ ! -s "$err" ] || fail "$name: stderr '$(cat "$err")'"
    else
      [ "$(wc -l <"$err")" = 1 ] || fail "$name: stderr is not one line: $(cat "$err")"
      # shellcheck disable=SC2053  # the line is matched as a pattern
      [[ "$(cat "$err")" == $line ]] || fail "$name: stderr '$(cat "$err")', not '$line'"
    fi
    note "$name: status $status, '$(cat "$err")'"
  done
  [ -s "$work/last.png" ] && [ ! -e "$work/late.png" ] ||
    fail "a shot of the last pass is missing, or one of a pass never run was written"
  [ -s "$work/CAPS.PNG" ] && [ -s "$work/gone.png" ] || fail "a shot that was taken is missing"
  # A failed or refused shot leaves nothing, and never touches the data folder.
  for f in cut.png a.jpg a.bmp png none; do
    [ ! -e "$work/$f" ] || fail "a failed or refused shot left $f"
  done
  [ -c /dev/full ] || fail "a failed shot removed /dev/full"
  cmp -s "$OSTREVANNE_ROOT/img/tiles.png" "$data/img/tiles.png" ||
    fail "a shot landed in the data folder"
}

case "${1:-}" in
  files) files ;;
  unusable) unusable ;;
  scripts) scripts ;;
  streams) streams ;;
  *) fail "usage: replay-faults.sh files|unusable|scripts|streams" ;;
esac
note ok
