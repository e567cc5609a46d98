#!/usr/bin/env bash
# Recordings that prove themselves: the checks inside a recording against what the replay
# tool and the game make of it.
#   - a fixture made checked with --rewrite-checks, which a second time changes no byte
#   - made-up damage, as a table: each gives its line, pass and status, from the tool and
#     from --verify; a desync still prints the whole trace
#   - recordings without checks (every script made before them) replay with status 0;
#     --verify says they are not verified, status 4
#   - the corpus of real sessions (tests/sessions/) verifies, and its checks rewritten
#     change no byte
#   - --rewrite-checks of a recording the game is still writing is refused, and the
#     session it goes on writing verifies
#   - ostrevanne --replay of a damaged recording: the line as it happens, status 3 at the
#     end, and the same trace as the tool's
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}" "${FIXTURE:?}"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
cd "$OSTREVANNE_ROOT"

# tool ARG...: the replay tool from the source tree; sets status, out and err.
tool() {
  status=0
  run_game "$REPLAY" "$@" >"$work/tool.out" 2>"$work/tool.err" || status=$?
  no_reports "$work/tool.err"
}

note "a fixture, given its checks by --rewrite-checks"
fixture="$work/fixture.txt"
printf '%s\n' '# the title for 100 passes, then the room: a walk, a turn, two thrusts, a jump' \
  100 '1 Return' 20 '18 Right' 20 '6 Left' 10 65 '1 A' 29 '1 A' 29 '20 Right' 20 '40 Left S' \
  >"$work/unchecked.txt"
cp "$work/unchecked.txt" "$fixture"
tool --rewrite-checks "$fixture"
[ "$status" = 0 ] && [ "$(cat "$work/tool.out")" = "$fixture: checks rewritten" ] ||
  fail "--rewrite-checks: status $status: $(cat "$work/tool.out" "$work/tool.err")"
checked="$(sed -n 's/^#@ check {"tick":\([0-9]*\),.*/\1/p' "$fixture" | tr '\n' ' ')"
[ "$checked" = "60 120 180 240 300 360 380 " ] || fail "the fixture checks passes $checked"
sed -n 2p "$fixture" | grep -qx "#@ version $("$REPLAY" --version | cut -d' ' -f2)" ||
  fail "the fixture's second line is $(sed -n 2p "$fixture")"
cp "$fixture" "$work/again.txt"
tool --rewrite-checks "$work/again.txt"
cmp -s "$fixture" "$work/again.txt" && [ "$(cat "$work/tool.out")" = "$work/again.txt: checks unchanged" ] ||
  fail "a second --rewrite-checks changed the fixture: $(cat "$work/tool.out")"
tool "$work/unchecked.txt"
cp "$work/tool.out" "$work/fixture.trace"
[ "$(wc -l <"$work/fixture.trace")" = 380 ] || fail "the fixture's trace is not 380 records"

# A data folder whose stars picture has another size: its whole rectangle is traced in the
# splash.
make_data "$work/data"
"$FIXTURE" picture 16 16 "$work/data/img/stars_animate.png"

# name|damage (sed on the fixture)|data folder|status|the line on standard error (a
# regular expression; none when empty)
desync='ostrevanne-replay: desync at pass'
cases=(
  "a run's count changed|s/^18 Right\$/19 Right/||3|$desync 180: player\\.frameTimer is 1 here, 0 in the recording\$"
  "a key changed|s/^6 Left\$/6 Right/||3|$desync 180: player\\.boxLeft is 106 here, 99 in the recording; .*player\\.x is 130\\.9 here, 123\\.9 in the recording"
  "a check line changed|/\"tick\":240,/s/\"frameTimer\":[0-9]*/\"frameTimer\":99/||3|$desync 240: player\\.frameTimer is 0 here, 99 in the recording\$"
  "the last check changed|/\"tick\":380,/s/\"vx\":[-0-9.e]*/\"vx\":0.5/||3|$desync 380: player\\.vx is -1\\.1000001 here, 0\\.5 in the recording\$"
  "a check line removed|/\"tick\":180,/d||3|$desync 180: the recording holds no check of this pass\$"
  "the passes cut short|s/^40 Left S\$/10 Left S/||3|$desync 350: the run ended here, the recording checks pass 380\$"
  "the header's digest changed|s/^#@ data fnv1a64 .*/#@ data fnv1a64 0123456789abcdef/||0|^ostrevanne-replay: the recording was made with other data files \\(fnv1a64 0123456789abcdef there, fnv1a64 [0-9a-f]{16} here\\); verifying it all the same\$"
  "the header's version changed|s/^#@ version .*/#@ version 0.0.1/||0|^ostrevanne-replay: the recording was made by version 0\\.0\\.1 \\(this is [0-9.]+\\); verifying it all the same\$"
  "a picture of another size|s/^x//|$work/data|3|^ostrevanne-replay: the recording was made with other data files .* // $desync 60: title\\.starsRect is \\[0,0,16,16\\] here, \\[0,0,1024,240\\] in the recording\$"
  "a check of no pass|s/^#@ check \\{\"tick\":60,/#@ check {\"tock\":60,/||2|^ostrevanne-replay: script line 5: a check that is not a trace record with its pass\$"
  "no checks at all|/^#@/d||0|"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name damage data want line <<<"$c"
  sed -E "$damage" "$fixture" >"$work/damaged.txt"
  OSTREVANNE_DATA="$data" tool "$work/damaged.txt"
  [ "$status" = "$want" ] || fail "$name: status $status, not $want: $(head -c 600 "$work/tool.err")"
  if [ -n "$line" ]; then
    # The whole of standard error, its lines joined by " // ", against the expression.
    said="$(awk 'NR > 1 { printf " // " } { printf "%s", $0 }' "$work/tool.err")"
    grep -qE -- "$line" <<<"$said" ||
      fail "$name: standard error is '$(head -c 600 "$work/tool.err")'"
    [ "$want" = 2 ] || [ "$(grep -c '' "$work/tool.err")" -le 2 ] || fail "$name: more than two lines"
  else
    [ ! -s "$work/tool.err" ] || fail "$name: standard error is '$(head -c 300 "$work/tool.err")'"
  fi
  if [ "$want" != 2 ]; then
    # The trace is printed whole, the desync or not.
    passes="$(awk '!/^[[:space:]]*(#|$)/ { n += $1 } END { print n }' "$work/damaged.txt")"
    [ "$(wc -l <"$work/tool.out")" = "$passes" ] || fail "$name: the trace is not $passes records"
  fi
  said="$(head -c 160 "$work/tool.err")"
  # --verify: one line, no trace; the damaged file beside the good one.
  OSTREVANNE_DATA="$data" tool --verify "$fixture" "$work/damaged.txt"
  verdict="$(sed -n 2p "$work/tool.out")"
  [ "$(sed -n 1p "$work/tool.out")" = "$fixture: ok" ] || [ -n "$data" ] ||
    fail "$name: --verify of the fixture said $(sed -n 1p "$work/tool.out")"
  # A run without a check to compare is no proof: --verify says so, with status 4.
  verify_want="$want"
  grep -q '^#@ check ' "$work/damaged.txt" || verify_want=4
  case "$verify_want" in
    4) [ "$verdict" = "$work/damaged.txt: not verified: no checks" ] && [ "$status" = 4 ] ;;
    3) [[ "$verdict" == "$work/damaged.txt: desync at pass "* ]] && [ "$status" = 3 ] ;;
    2) [[ "$verdict" == "$work/damaged.txt: script line "* ]] && [ "$status" = 2 ] ;;
    0) [[ "$verdict" == "$work/damaged.txt: ok"* ]] && [ "$status" = 0 ] ;;
  esac || fail "$name: --verify status $status: $(cat "$work/tool.out")"
  [ "$(grep -c '' "$work/tool.out")" = 2 ] && [ ! -s "$work/tool.err" ] ||
    fail "$name: --verify printed $(head -c 300 "$work/tool.out" "$work/tool.err")"
  note "$name: $said"
done

note "scripts made before the checks replay as before, with status 0, and are not verified"
for script in tests/scripts/kill-enemy.txt docs/stage.txt docs/title.txt "$work/unchecked.txt"; do
  tool "$script"
  [ "$status" = 0 ] && [ ! -s "$work/tool.err" ] || fail "$script: status $status: $(cat "$work/tool.err")"
  tool --verify "$script"
  [ "$status" = 4 ] && [ "$(cat "$work/tool.out")" = "$script: not verified: no checks" ] ||
    fail "--verify $script: status $status: $(cat "$work/tool.out")"
done
# One verified beside one not: the status is the worse, 4; a desync beside it, 3.
tool --verify "$fixture" "$work/unchecked.txt"
[ "$status" = 4 ] || fail "--verify of a checked and an unchecked script: status $status"
sed 's/^6 Left$/6 Right/' "$fixture" >"$work/desynced.txt"
tool --verify "$work/unchecked.txt" "$work/desynced.txt"
[ "$status" = 3 ] || fail "--verify of an unchecked and a desynced script: status $status"

note "the corpus verifies"
corpus=(tests/sessions/*.txt)
[ "${#corpus[@]}" -ge 4 ] || fail "the corpus holds ${#corpus[@]} recordings"
tool --verify "${corpus[@]}"
[ "$status" = 0 ] || fail "--verify of the corpus: status $status: $(cat "$work/tool.out" "$work/tool.err")"
for script in "${corpus[@]}"; do
  grep -qxF "$script: ok" "$work/tool.out" || fail "--verify of the corpus: $(cat "$work/tool.out")"
  [ "$(grep -c '^#@ check ' "$script")" -ge 60 ] || fail "$script holds less than a minute of checks"
done

note "the corpus covers what it is kept for"
# Each property over the traces of all the recordings (F11 and the resize show in no trace;
# window-kill.sh holds them).
: >"$work/corpus.trace"
for script in "${corpus[@]}"; do
  tool "$script"
  # The pass each leaves the title at.
  jq -n 'first(inputs | select(.level == 1) | .tick)' "$work/tool.out" >>"$work/left-at"
  cat "$work/tool.out" >>"$work/corpus.trace"
done
left="$(sort -n "$work/left-at" | tr '\n' ' ')"
read -r earliest _ <<<"$left"
latest="$(sort -n "$work/left-at" | tail -n 1)"
[ "$earliest" -le 201 ] || fail "no recording leaves the title in the splash: left at $left"
[ "$latest" -gt 4249 ] || fail "no recording leaves the title after its restart: left at $left"
properties=(
  'the music restarted|.title.music | index("offset 8.556")'
  'the wall on the left|.player.blockedLeft and .player.x < 30'
  'the wall on the right|.player.blockedRight and .player.x > 230'
  'the top of the stairs|.player.onGround and .player.y == 144'
  'a step of the stairs|.player.onGround and .player.y == 192'
  'a jump without the boost|(.player.onGround | not) and (.player.jumpBoosted | not) and .player.vy > 0'
  'a jump with the boost|.player.jumpBoosted'
  'a thrust standing|.player.attacking and (.player.crouching | not) and .player.attackLength == 14'
  'a thrust stretched|.player.attacking and .player.attackLength == 30'
  'a thrust crouched|.player.attacking and .player.crouching'
  'the kill|.enemy.health == 0'
)
# One reading of the traces: for each property, whether some record has it.
filters=""
for p in "${properties[@]}"; do
  filters+="${filters:+, }((${p#*|}) // false | if . then true else false end)"
done
held="$(jq -n -c "reduce (inputs | [$filters]) as \$r ([]; [range(\$r | length) as \$i | .[\$i] or \$r[\$i]])" \
  "$work/corpus.trace")"
for i in "${!properties[@]}"; do
  [ "$(jq ".[$i]" <<<"$held")" = true ] || fail "no recording of the corpus holds ${properties[$i]%%|*}"
done

note "--rewrite-checks of the corpus changes no byte"
mkdir "$work/corpus"
cp "${corpus[@]}" "$work/corpus/"
tool --rewrite-checks "$work"/corpus/*.txt
[ "$status" = 0 ] || fail "--rewrite-checks of the corpus: status $status: $(cat "$work/tool.out" "$work/tool.err")"
for script in "${corpus[@]}"; do
  cmp "$script" "$work/corpus/$(basename "$script")" || fail "--rewrite-checks changed $script"
done

note "--rewrite-checks of a recording the game is still writing: refused, and the session whole"
start_game "$work" "$GAME" --record "$work/live.txt"
wait_window 60
# Its first check, after a second of play, is flushed within the next half second.
deadline=$((SECONDS + 30))
until grep -q '^#@ check ' "$work/live.txt"; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the live recording holds no check after 30 s"
  sleep 0.1
done
tool --rewrite-checks "$work/live.txt"
[ "$status" = 2 ] && grep -qx "$work/live.txt: refused: another program has it open for writing (a game still recording it?); it is left as it was" "$work/tool.out" ||
  fail "--rewrite-checks of a live recording: status $status: $(cat "$work/tool.out" "$work/tool.err")"
# The game goes on writing the same file: a later check reaches it.
checks_then="$(grep -c '^#@ check ' "$work/live.txt")"
deadline=$((SECONDS + 30))
until [ "$(grep -c '^#@ check ' "$work/live.txt")" -gt "$checks_then" ]; do
  game_alive && [ "$SECONDS" -lt "$deadline" ] || fail "the live recording grew no further after the refused rewrite"
  sleep 0.1
done
quit_with_escape "the game whose recording was refused a rewrite"
no_reports "$work/game.err"
tool --verify "$work/live.txt"
[ "$status" = 0 ] && [ "$(cat "$work/tool.out")" = "$work/live.txt: ok" ] ||
  fail "the live recording after a refused rewrite: $(cat "$work/tool.out")"

note "ostrevanne --replay of a damaged recording: the line, status 3, the tool's trace"
sed 's/^6 Left$/6 Right/' "$fixture" >"$work/damaged.txt"
tool "$work/damaged.txt"
cp "$work/tool.out" "$work/damaged.trace"
start_game "$OSTREVANNE_ROOT" "$GAME" --replay "$work/damaged.txt" --trace "$work/game.trace"
wait_window 60
wait_exit 60
no_reports "$work/game.err"
[ "$status" = 3 ] || fail "the game's --replay ended with status $status"
grep -qE '^ostrevanne: --replay: desync at pass 180: player\.boxLeft is 106 here, 99 in the recording' "$work/game.err" ||
  fail "the game said: $(head -c 400 "$work/game.err")"
cmp -s "$work/game.trace" "$work/damaged.trace" || fail "the game's trace of the damaged recording is not the tool's"
start_game "$OSTREVANNE_ROOT" "$GAME" --replay "$fixture"
wait_window 60
wait_exit 60
[ "$status" = 0 ] || fail "the game's --replay of the fixture ended with status $status"
note "ok"
