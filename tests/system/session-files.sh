#!/usr/bin/env bash
# The player's files through the real game (and the replay tool where it writes): never
# one file for two purposes, never half a line, never a silent death. Groups, one per test:
#   aliases      --record, --trace and --replay naming one file (the same path, a symlink,
#                a hard link) and a device for a recording: one line and status 2, before
#                any window, with every file as it was; "-" is standard output, never a
#                file of that name; and a session that never ran for want of a display
#                leaves only the files that were there
#   full-disk    a recording on a disk that fills during play: said at once, the game plays
#                on, status 1, and the recording still replays (needs root to mount a tmpfs)
#   lost-output  a trace into a pipe whose reader has gone, past `ulimit -f`, or into
#                /dev/full: said in one line, never a death by SIGPIPE or SIGXFSZ
#   signals      SIGTERM, SIGINT and SIGHUP end a session as the close button does: the
#                recording replays to the live trace, and the status is 128+N
# shellcheck source=tests/system/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
: "${GAME:?}" "${REPLAY:?}"

# said FILE: the program's own lines on standard error (SFML has lines of its own).
said() { grep -E '^ostrevanne(-replay)?: ' "$1" || true; }

# passes FILE: the passes a script holds.
passes() { awk '!/^[[:space:]]*(#|$)/ { n += $1 } END { print n + 0 }' "$1"; }

# game_for SECONDS ARG...: runs the game from the source tree; sets status, with its
# standard error in $work/game.err.
game_for() {
  local seconds="$1"
  shift
  status=0
  (cd "$OSTREVANNE_ROOT" && run_game_for "$seconds" "$GAME" "$@") >"$work/game.out" \
    2>"$work/game.err" || status=$?
  no_reports "$work/game.err"
}

aliases() {
  local d="$work/files" script="5 Right"$'\n'"3 S"$'\n' old="what was there"$'\n'
  local device=""
  # A device of the test's own: as root, removing it by mistake harms nothing else.
  mkdir -p "$d"
  if mknod "$d/null" c 1 3 2>/dev/null; then device="$d/null"; fi
  # ARGUMENTS|WHAT THE LINE NAMES
  local cases=(
    "--record $d/new --trace $d/new|are the same file"
    "--record $d/old --trace $d/old|are the same file"
    "--record $d/old --trace $d/old-symlink|are the same file"
    "--record $d/old-hardlink --trace $d/old|are the same file"
    "--replay $d/script --record $d/script|--record \"$d/script\" is the script"
    "--replay $d/script --record $d/script --trace /nonexistent/t|--trace file \"/nonexistent/t\""
    "--replay $d/script-symlink --trace $d/script|--trace \"$d/script\" is the script"
    "--replay $d/script --trace $d/script-hardlink --record $d/new|--trace \"$d/script-hardlink\" is the script"
    "--record $d/old --trace /nonexistent/t|--trace"
    "--record - --trace -|are the same file"
  )
  if [ -n "$device" ]; then cases+=("--record $device --trace /nonexistent/t|--trace"); fi
  local c args named display line
  for c in "${cases[@]}"; do
    args="${c%%|*}" named="${c#*|}"
    for display in "$DISPLAY" ""; do
      printf '%s' "$script" >"$d/script"
      printf '%s' "$old" >"$d/old"
      rm -f "$d/new" "$d"/*-symlink "$d"/*-hardlink
      ln -s "$d/old" "$d/old-symlink"
      ln -s "$d/script" "$d/script-symlink"
      ln "$d/old" "$d/old-hardlink"
      ln "$d/script" "$d/script-hardlink"
      # shellcheck disable=SC2086  # the arguments are words
      DISPLAY="$display" game_for 30 $args
      line="$(cat "$work/game.err")"
      [ "$status" = 2 ] && [ "$(wc -l <"$work/game.err")" = 1 ] ||
        fail "$args (DISPLAY '$display'): status $status; $line"
      [[ "$line" == *"$named"* ]] || fail "$args: the line does not name $named: $line"
      [ "$(cat "$d/script")"$'\n' = "$script" ] || fail "$args: the script is now '$(cat "$d/script")'"
      [ "$(cat "$d/old")"$'\n' = "$old" ] || fail "$args: the old file is now '$(cat "$d/old")'"
      [ ! -e "$d/new" ] || fail "$args: left $d/new behind"
      [ -z "$device" ] || [ -c "$device" ] || fail "$args: the device $device is gone"
    done
    note "$args: $line"
  done

  note "\"-\" is standard output, as --replay - is standard input: a file named - is never written"
  printf '%s' "$old" >"$d/-"
  printf '%s' "$script" >"$d/script"
  local option
  for option in --trace --record; do
    status=0
    (cd "$d" && run_game_for 60 "$GAME" --replay script "$option" -) >"$work/game.out" \
      2>"$work/game.err" || status=$?
    no_reports "$work/game.err"
    [ "$status" = 0 ] || fail "$option -: status $status; $(cat "$work/game.err")"
    [ "$(cat "$d/-")"$'\n' = "$old" ] || fail "$option - wrote over the file named -"
  done
  # The last one was the recording: it replays to the tool's trace of the script.
  run_game "$REPLAY" "$work/game.out" >"$work/replayed" || fail "the recording on standard output does not replay"
  run_game "$REPLAY" "$d/script" >"$work/played" || fail "the script does not replay"
  cmp -s "$work/replayed" "$work/played" || fail "the recording on standard output is not the script's"
  status=0
  (cd "$d" && run_game_for 30 "$GAME" --trace -) >&- 2>"$work/game.err" || status=$?
  [ "$status" = 2 ] && grep -qx 'ostrevanne: --trace -: standard output is closed' "$work/game.err" ||
    fail "--trace - with standard output closed: status $status; $(cat "$work/game.err")"

  note "no display: a recording this run began is removed, one that was there is kept"
  printf '%s' "$old" >"$d/old"
  rm -f "$d/new"
  for args in "--record $d/new" "--record $d/old"; do
    # shellcheck disable=SC2086  # the arguments are words
    DISPLAY="" game_for 30 $args
    [ "$status" = 1 ] || fail "$args without a display: status $status; $(cat "$work/game.err")"
  done
  [ ! -e "$d/new" ] || fail "the game without a display left $d/new behind"
  [ -e "$d/old" ] || fail "the game without a display removed $d/old"
}

# A script that changes its keys every pass: a recording line each pass.
alternating() {
  local n="$1" i
  for ((i = 0; i < n; i += 2)); do printf '1 Right\n1 Left\n'; done
}

full_disk() {
  local disk="$work/disk"
  mkdir -p "$disk"
  # Only root mounts a disk, so only a run as another user skips (status 77); CI runs as
  # root, where a mount that fails is a failure.
  if [ "$(id -u)" != 0 ]; then
    note "mounting a small disk takes root: skipped"
    exit 77
  fi
  mount -t tmpfs -o size=64k tmpfs "$disk" || fail "root cannot mount a tmpfs here"
  trap 'umount "$work/disk" 2>/dev/null || true; cleanup' EXIT
  # All but one page taken: the recording's header fits, and it runs out as it grows past
  # its first page.
  dd if=/dev/zero of="$disk/fill" bs=4096 count=15 2>/dev/null || true
  [ "$(df --output=avail -B 4096 "$disk" | tail -n 1 | tr -d ' ')" = 1 ] ||
    fail "the tmpfs has not exactly one page free: $(df -B 4096 "$disk")"
  alternating 900 >"$work/alternating.txt"
  game_for 120 --replay "$work/alternating.txt" --record "$disk/r.txt" --trace "$work/t.jsonl"
  [ "$status" = 1 ] || fail "status $status on a full disk; $(said "$work/game.err")"
  said "$work/game.err" >"$work/said"
  [ "$(wc -l <"$work/said")" = 1 ] &&
    grep -qE "^ostrevanne: recording stopped at pass [0-9]+: cannot write --record file \"$disk/r.txt\": No space left on device\$" "$work/said" ||
    fail "the game said: $(cat "$work/said")"
  # The game played on: every pass of the script is traced.
  [ "$(wc -l <"$work/t.jsonl")" = 900 ] || fail "the trace holds $(wc -l <"$work/t.jsonl") passes, not 900"
  [ "$(tail -c 1 "$disk/r.txt" | od -An -c | tr -d ' ')" = '\n' ] || fail "the recording ends in a cut line: $(tail -n 1 "$disk/r.txt")"
  status=0
  (cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" "$disk/r.txt") >"$work/replayed.jsonl" 2>"$work/replay.err" || status=$?
  [ "$status" = 0 ] || fail "the cut recording does not replay: $(cat "$work/replay.err")"
  local recorded
  recorded="$(passes "$disk/r.txt")"
  [ "$recorded" -ge 300 ] || fail "the recording holds only $recorded passes"
  head -n "$recorded" "$work/t.jsonl" | cmp -s - "$work/replayed.jsonl" ||
    fail "the cut recording's $recorded passes do not replay to the live trace's"
  note "$(cat "$work/said"); $recorded passes kept, and they replay"
}

lost_output() {
  local s="$work/two-seconds.txt" said_line
  printf '120 Right\n' >"$s"

  note "the trace into a pipe whose reader leaves: one line, status 1, the recording whole"
  status=0
  (cd "$OSTREVANNE_ROOT" && run_game_for 60 "$GAME" --replay "$s" --record "$work/r.txt" \
    --trace /dev/stdout 2>"$work/game.err" | head -c 100 >/dev/null) || status=$?
  # The pipeline's status is the game's (pipefail; head ends 0).
  no_reports "$work/game.err"
  said_line="$(said "$work/game.err")"
  [ "$status" = 1 ] || fail "the game ended $status under a closed pipe; $said_line"
  [[ "$said_line" =~ ^ostrevanne:\ trace\ stopped\ at\ pass\ [0-9]+:\ cannot\ write\ --trace\ file\ \"/dev/stdout\":\ Broken\ pipe$ ]] ||
    fail "the game said: $said_line"
  [ "$(passes "$work/r.txt")" = 120 ] || fail "the recording holds $(passes "$work/r.txt") passes"
  note "$said_line"

  # Longer than a pipe holds, so that the reader is gone before the tool is done.
  printf '100000 Right\n' >"$work/long.txt"
  status=0
  (cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" "$work/long.txt" 2>"$work/replay.err" | head -c 100 >/dev/null) || status=$?
  [ "$status" = 1 ] && [ "$(said "$work/replay.err")" = "ostrevanne-replay: cannot write the trace: Broken pipe" ] ||
    fail "the replay tool under a closed pipe: status $status; $(cat "$work/replay.err")"

  note "past ulimit -f: one line, status 1, and the trace cut at a whole record"
  status=0
  (ulimit -f 20 && cd "$OSTREVANNE_ROOT" && run_game_for 60 "$GAME" --replay "$s" \
    --record "$work/r.txt" --trace "$work/t.jsonl") >/dev/null 2>"$work/game.err" || status=$?
  no_reports "$work/game.err"
  said_line="$(said "$work/game.err")"
  [ "$status" = 1 ] || fail "the game ended $status past the file size limit; $said_line"
  [[ "$said_line" =~ ^ostrevanne:\ trace\ stopped\ at\ pass\ [0-9]+:\ .*File\ too\ large$ ]] ||
    fail "the game said: $said_line"
  jq -e -s 'length > 0' "$work/t.jsonl" >/dev/null || fail "the cut trace is not whole records"
  [ "$(passes "$work/r.txt")" = 120 ] || fail "the recording holds $(passes "$work/r.txt") passes"
  note "$said_line"

  status=0
  (ulimit -f 20 && cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" "$work/long.txt") >"$work/t.jsonl" 2>"$work/replay.err" || status=$?
  [ "$status" = 1 ] && [ "$(said "$work/replay.err")" = "ostrevanne-replay: cannot write the trace: File too large" ] ||
    fail "the replay tool past the file size limit: status $status; $(cat "$work/replay.err")"

  note "/dev/full: status 2 before any window"
  local option display
  for option in --record --trace; do
    for display in "$DISPLAY" ""; do
      DISPLAY="$display" game_for 30 "$option" /dev/full
      [ "$status" = 2 ] &&
        [ "$(cat "$work/game.err")" = "ostrevanne: cannot write $option file \"/dev/full\": No space left on device" ] ||
        fail "$option /dev/full (DISPLAY '$display'): status $status; $(cat "$work/game.err")"
    done
  done
}

signals() {
  local signal number live="$work/live.jsonl" rec="$work/r.txt"
  for signal in TERM INT HUP; do
    number="$(kill -l "$signal")"
    rm -f "$rec" "$live"  # no record of the last round may be taken for this one's
    start_game "$OSTREVANNE_ROOT" "$GAME" --record "$rec" --trace "$live"
    wait_window 60
    # Stage one entered, then Right held until the trace shows the hero walking right: the
    # recording then has a Right to hold, whatever the machine's load.
    key_down Return
    wait_for 60 0 '.level == 1'
    key_up Return
    key_down Right
    wait_for 60 "$seen" '.player.walking and .player.facingRight'
    kill -s "$signal" "$game_pid"
    wait_exit 10
    key_up Right
    no_reports "$work/game.err"
    [ "$status" = $((128 + number)) ] || fail "SIG$signal: status $status; $(said "$work/game.err")"
    [ -z "$(said "$work/game.err")" ] || fail "SIG$signal: the game said $(said "$work/game.err")"
    # Every pass is in both files, the last one closed as by the close button.
    local traced recorded
    traced="$(wc -l <"$live")"
    recorded="$(passes "$rec")"
    [ "$recorded" = "$traced" ] || fail "SIG$signal: $recorded passes recorded, $traced traced"
    [ "$(tail -n 1 "$live" | jq -c '[.tick, .open]')" = "[$traced,false]" ] ||
      fail "SIG$signal: the last record is $(tail -n 1 "$live" | head -c 100)"
    grep -qw Right "$rec" || fail "SIG$signal: the recording holds no Right"
    (cd "$OSTREVANNE_ROOT" && run_game "$REPLAY" "$rec") >"$work/replayed.jsonl" ||
      fail "SIG$signal: the recording does not replay"
    # A script holds keys, not the close button: the replay's last pass is still open.
    sed '$ s/"open":false/"open":true/' "$live" | cmp -s - "$work/replayed.jsonl" ||
      fail "SIG$signal: the recording does not replay to the live trace"
    note "SIG$signal: status $status, $traced passes recorded and traced, and they replay"
  done

  note "the replay tool: the trace written so far is whole records"
  printf '10000000 Right\n' >"$work/long.txt"
  (cd "$OSTREVANNE_ROOT" && exec "$REPLAY" "$work/long.txt") >"$work/replayed.jsonl" 2>"$work/replay.err" &
  local pid=$!
  sleep 2
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  [ "$status" = 143 ] || fail "the replay tool ended $status on SIGTERM; $(cat "$work/replay.err")"
  local n
  n="$(jq -s 'length' "$work/replayed.jsonl")" || fail "the replay tool's trace ends in a cut record"
  [ "$n" -gt 0 ] && [ "$(tail -n 1 "$work/replayed.jsonl" | jq .tick)" = "$n" ] ||
    fail "the replay tool's trace holds $n records"
  note "the replay tool: status 143 after $n passes"
}

case "${1:-}" in
  aliases) aliases ;;
  full-disk) full_disk ;;
  lost-output) lost_output ;;
  signals) signals ;;
  *) fail "usage: session-files.sh aliases|full-disk|lost-output|signals" ;;
esac
note ok
