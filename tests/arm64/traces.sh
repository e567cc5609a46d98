#!/usr/bin/env bash
# The arm64 replay tool under qemu plays pass for pass as the amd64 one: every test script,
# recorded session and script of docs/, their traces and two frames of each compared byte
# for byte; the recordings verified, and a spoilt check rewritten, under qemu.
#   tests/arm64/traces.sh SYSROOT ARM64_REPLAY AMD64_REPLAY
# Run it under an X server (the frames need OpenGL: Mesa's llvmpipe from SYSROOT).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
arm=(qemu-aarch64 -L "$1" "$2")
amd="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$root"
mkdir -p "$work/amd64" "$work/arm64"

failed=0
same=0
for script in tests/scripts/*.txt tests/sessions/*.txt docs/*.txt; do
  name="${script%.txt}"
  base="${name//\//-}"
  "$amd" "$script" >"$work/amd64/$base.trace"
  passes="$(wc -l <"$work/amd64/$base.trace")"
  # A frame early in the run and its last one.
  shots=()
  for tick in "$((passes < 60 ? passes : 60))" "$passes"; do
    shots+=(--shot "$tick=$work/SIDE/$base-$tick.png")
  done
  "$amd" "${shots[@]//SIDE/amd64}" "$script" >/dev/null
  if ! "${arm[@]}" "${shots[@]//SIDE/arm64}" "$script" >"$work/arm64/$base.trace" \
    2>"$work/$base.err"; then
    echo "FAIL $name: the arm64 replay failed: $(tail -n 1 "$work/$base.err")"
    failed=1
  elif ! diff -rq "$work/amd64" "$work/arm64" >/dev/null; then
    echo "FAIL $name: the arm64 trace or frames differ from amd64's:"
    diff -rq "$work/amd64" "$work/arm64" | sed "s/^/  /" || true
    failed=1
  else
    echo "same: $name ($passes passes, frames ${shots[1]%%=*} and $passes)"
    same=$((same + 1))
  fi
  rm -f "$work"/amd64/* "$work"/arm64/*
done
echo "traces: $same identical to amd64's"

if ! "${arm[@]}" --verify tests/sessions/*.txt; then
  echo "FAIL: a recording does not verify under qemu"
  failed=1
fi
cp tests/sessions/title.txt "$work/spoilt.txt"
sed -i '0,/"titleX":20/s//"titleX":21/' "$work/spoilt.txt"
if cmp -s tests/sessions/title.txt "$work/spoilt.txt"; then
  echo "FAIL: no check of tests/sessions/title.txt to spoil"
  failed=1
elif ! "${arm[@]}" --rewrite-checks "$work/spoilt.txt" >/dev/null ||
  ! cmp -s tests/sessions/title.txt "$work/spoilt.txt"; then
  echo "FAIL: a spoilt check is not rewritten under qemu as amd64 has it"
  failed=1
else
  echo "rewritten: a spoilt check of sessions/title, as it was"
fi
exit $failed
