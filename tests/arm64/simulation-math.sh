#!/usr/bin/env bash
# cmake/SimulationMath.cmake against the undefined symbols nm could list, as GCC names
# them on amd64 and arm64 and mingw on Windows: libm's transcendental functions are
# refused, in every spelling, and the exact functions and look-alike names pass.
#   tests/arm64/simulation-math.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# SYMBOL VERDICT
cases=(
  "sin refused" "sinf refused" "cosl refused" "atan2f refused" "pow refused"
  "exp2 refused" "log1p refused" "sincosf refused" "__exp_finite refused" "_sinf refused"
  "tanh refused" "hypot refused" "cbrtf refused" "lgamma refused"
  "round allowed" "floorf allowed" "sqrt allowed" "lround allowed" "fmod allowed"
  "memcpy allowed" "single allowed" "logger allowed" "expand allowed" "_Z3sinv allowed"
)
failed=0
for case in "${cases[@]}"; do
  read -r symbol verdict <<<"$case"
  printf '#!/bin/sh\necho "Actor.cpp.o:"\necho "                 U memmove"\necho "                 U %s"\n' \
    "$symbol" >"$work/nm"
  chmod +x "$work/nm"
  got=allowed
  cmake "-DNM=$work/nm" "-DLIBRARIES=lib.a" -P "$root/cmake/SimulationMath.cmake" \
    >"$work/out" 2>&1 || got=refused
  if [ "$got" != "$verdict" ]; then
    echo "FAIL: $symbol $got, not $verdict: $(tr '\n' ' ' <"$work/out")"
    failed=1
  fi
done
# An nm that fails is a failure, not a pass.
printf '#!/bin/sh\nexit 1\n' >"$work/nm"
if cmake "-DNM=$work/nm" "-DLIBRARIES=lib.a" -P "$root/cmake/SimulationMath.cmake" >/dev/null 2>&1; then
  echo "FAIL: an nm that fails passes"
  failed=1
fi
[ $failed = 1 ] || echo "simulation-math: ${#cases[@]} symbols judged as they should be"
exit $failed
