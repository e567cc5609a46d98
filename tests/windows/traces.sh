#!/usr/bin/env bash
# The Windows replay tool plays pass for pass as the Linux one: every test script, recorded
# session and script of docs/ replayed by both, their traces and two frames each compared
# byte for byte, and the recordings verified under wine.
#   tests/windows/traces.sh WINDOWS_FOLDER LINUX_REPLAY
# WINDOWS_FOLDER holds ostrevanne-replay.exe and its data (the unzipped zip). Run it under
# an X server, with WINEPREFIX naming a prefix made ready (scripts/windows --check does both).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
windows="$1"
linux="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$root"

failed=0
compared=0
for script in tests/scripts/*.txt tests/sessions/*.txt docs/*.txt; do
  name="$(basename "$(dirname "$script")")/$(basename "$script" .txt)"
  mkdir -p "$work/linux" "$work/windows"
  base="${name//\//-}"
  "$linux" "$script" >"$work/linux/$base.trace"
  passes="$(wc -l <"$work/linux/$base.trace")"
  # A frame early in the run and its last one.
  ticks=("$((passes < 60 ? passes : 60))" "$passes")
  files=("$base.trace")
  shots=()
  for tick in "${ticks[@]}"; do
    files+=("$base-$tick.png")
    shots+=(--shot "$tick=$work/SIDE/$base-$tick.png")
  done
  "$linux" "${shots[@]//SIDE/linux}" "$script" >/dev/null
  status=0
  wine "$windows/ostrevanne-replay.exe" "${shots[@]//SIDE/windows}" "$script" \
    >"$work/windows/$base.trace" 2>"$work/windows/$base.err" || status=$?
  if [ $status -ne 0 ]; then
    echo "FAIL $name: the Windows replay ended with status $status: $(tail -1 "$work/windows/$base.err")"
    failed=1
    continue
  fi
  same=1
  for file in "${files[@]}"; do
    cmp "$work/linux/$file" "$work/windows/$file" || same=0
  done
  if [ "$same" = 1 ]; then
    echo "same: $name ($passes passes, frames ${ticks[*]})"
    compared=$((compared + 1))
  else
    echo "FAIL $name: the Windows trace or frames differ from Linux's"
    failed=1
  fi
done
echo "traces: $compared identical to Linux's"

# Every recording's own checks, under wine.
if ! wine "$windows/ostrevanne-replay.exe" --verify tests/sessions/*.txt; then
  echo "FAIL: a recording does not verify under wine"
  failed=1
fi
# A check spoilt in a copy is written afresh in place, through the rewrite's fresh file
# and rename, back to the recording as it was.
cp tests/sessions/title.txt "$work/spoilt.txt"
sed -i '0,/"titleX":20/s//"titleX":21/' "$work/spoilt.txt"
if cmp -s tests/sessions/title.txt "$work/spoilt.txt"; then
  echo "FAIL: no check of tests/sessions/title.txt to spoil"
  failed=1
elif ! wine "$windows/ostrevanne-replay.exe" --rewrite-checks "$work/spoilt.txt" >/dev/null ||
  ! cmp -s tests/sessions/title.txt "$work/spoilt.txt"; then
  echo "FAIL: a spoilt check is not rewritten under wine as Linux has it"
  failed=1
else
  echo "rewritten: a spoilt check of sessions/title, as it was"
fi
exit $failed
