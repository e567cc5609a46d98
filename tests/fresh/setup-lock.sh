#!/usr/bin/env bash
# setup-lock.sh: scripts/setup while another program holds apt's and dpkg's locks, as on a
# first boot while the system updates itself. It installs and removes packages, so it runs
# only as root in a throwaway root, not in scripts/test:
#   scripts/fresh-machine tests/fresh/setup-lock.sh
# Each case leaves build-essential missing, so that setup has to go through apt; a small
# helper holds one lock (an fcntl write lock, as apt and dpkg take them) for a while:
#  - the dpkg frontend lock, or the lock of apt's lists, held 20 s: setup says once that it
#    waits, ends only after the lock is let go, and installs what was missing;
#  - held beyond OSTREVANNE_LOCK_WAIT: setup gives up while it is still held, with one line
#    and a non-zero status;
# and with nothing missing, setup ends at once under a held lock, without calling apt.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
setup="$root/scripts/setup"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
note() { echo "-- $*"; }

[ "$(id -u)" -eq 0 ] || fail "needs root: run it with scripts/fresh-machine $0"
# Outside a chroot, / is the root of the first process too.
[ "$(stat -c %d:%i /)" != "$(stat -c %d:%i /proc/1/root/. 2>/dev/null)" ] ||
  fail "it removes and installs packages: run it with scripts/fresh-machine $0"

work="$(mktemp -d)"
holder=""
cleanup() {
  [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

note "set-up on the fresh machine, nothing held"
"$setup" run >"$work/first.out" 2>&1 || { cat "$work/first.out" >&2; fail "setup run failed"; }
dpkg-checkbuilddeps -P nocheck "$root/debian/control" || fail "setup run left packages missing"

# hold FILE SECONDS: holds FILE's lock in the background for SECONDS, then lets it go.
cat >"$work/hold.c" <<'EOF'
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char **argv) {
  struct flock lock = {.l_type = F_WRLCK, .l_whence = SEEK_SET};
  int fd = argc == 3 ? open(argv[1], O_RDWR | O_CREAT, 0640) : -1;
  if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0) {
    perror("hold");
    return 1;
  }
  puts("held");
  fflush(stdout);
  sleep(atoi(argv[2]));
  return 0;
}
EOF
cc -o "$work/hold" "$work/hold.c"
hold() {
  "$work/hold" "$1" "$2" >"$work/hold.out" &
  holder=$!
  for _ in $(seq 50); do
    [ ! -s "$work/hold.out" ] || return 0
    sleep 0.1
  done
  fail "the helper did not take $1"
}
held() { kill -0 "$holder" 2>/dev/null; }

note "nothing missing: setup ends at once while the frontend lock is held"
hold /var/lib/dpkg/lock-frontend 60
"$setup" run >"$work/out" 2>&1 || { cat "$work/out" >&2; fail "setup failed with nothing missing"; }
held || fail "setup ended only once the lock was let go"
[ ! -s "$work/out" ] || fail "setup said, with nothing missing: $(cat "$work/out")"
kill "$holder"
wait "$holder" 2>/dev/null || true

# name, lock, seconds held, OSTREVANNE_LOCK_WAIT, expected status
cases=(
  "frontend /var/lib/dpkg/lock-frontend 20 300 0"
  "lists /var/lib/apt/lists/lock 20 300 0"
  "beyond-the-wait /var/lib/dpkg/lock-frontend 120 5 1"
)
for row in "${cases[@]}"; do
  read -r name lock seconds wait_for expected <<<"$row"
  note "$name: $lock held $seconds s, setup waits up to $wait_for s"
  apt-get remove -y -qq build-essential >/dev/null 2>&1
  ! dpkg-checkbuilddeps -P nocheck "$root/debian/control" 2>/dev/null ||
    fail "build-essential is still installed"
  hold "$lock" "$seconds"
  status=0
  OSTREVANNE_LOCK_WAIT=$wait_for "$setup" run >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = "$expected" ] ||
    { cat "$work/out" "$work/err" >&2; fail "$name: status $status, not $expected"; }
  sed 's/^/   /' "$work/out" "$work/err" | grep -e '^   setup:' -e '^   Installing' || true
  waiting="$(grep -c 'waiting for the package lock' "$work/out" || true)"
  [ "$waiting" = 1 ] || { cat "$work/out" >&2; fail "$name: said $waiting times that it waits"; }
  if [ "$expected" = 0 ]; then
    ! held || fail "$name: setup ended while the lock was still held"
    dpkg-checkbuilddeps -P nocheck "$root/debian/control" ||
      fail "$name: setup did not install build-essential"
  else
    held || fail "$name: the lock was let go before setup gave up"
    if [ "$(wc -l <"$work/err")" != 1 ] || ! grep -q 'still holds the package lock' "$work/err"; then
      cat "$work/err" >&2
      fail "$name: not one line on the lock"
    fi
    kill "$holder"
  fi
  wait "$holder" 2>/dev/null || true
  holder=""
done
note ok
