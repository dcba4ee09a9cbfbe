#!/usr/bin/env bash
# scripts/install-deps waits for a package manager that another program is
# using, says so, and goes on when it is free; with the lock kept past its
# bound it fails with a clear message and runs nothing. A lock is held for
# real, the way the package manager takes it, on stand-ins of its lock files
# in the test's own folder (the machine's are never touched); dpkg-query
# (one package missing), apt-get (records its call) and sudo are stand-ins
# too, so nothing is installed.
# Arguments: the lock holder program, the checkout.
set -uo pipefail
HOLD=$1
SOURCE=$2

scratch=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null; rm -rf "$scratch"' EXIT
mkdir "$scratch/bin" "$scratch/locks"
# The stand-ins of the package manager's lock files: the first is held, the
# others are free.
LOCK=$scratch/locks/lock-frontend
touch "$LOCK" "$scratch/locks/lock" "$scratch/locks/lists-lock" "$scratch/locks/archives-lock"
export TESSARAL_DPKG_LOCKS="$LOCK:$scratch/locks/lock:$scratch/locks/lists-lock:$scratch/locks/archives-lock"
cat >"$scratch/bin/dpkg-query" <<'STUB'
#!/bin/sh
# Every package is installed but evilwm.
for last; do :; done
[ "$last" = evilwm ] && exit 1
echo "install ok installed"
STUB
cat >"$scratch/bin/apt-get" <<STUB
#!/bin/sh
# Records the call and whether the holder had let the lock go by then.
echo "apt-get \$* | holder: \$(tail -n1 "$scratch/holder.out")" >>"$scratch/apt-calls"
STUB
cat >"$scratch/bin/sudo" <<'STUB'
#!/bin/sh
# An ordinary user's run asks for no password.
exec "$@"
STUB
chmod +x "$scratch/bin/dpkg-query" "$scratch/bin/apt-get" "$scratch/bin/sudo"

fail() { echo "FAILED: $*"; echo "--- install-deps said:"; cat "$scratch/out"; echo "--- apt-get calls:"; cat "$scratch/apt-calls" 2>/dev/null; exit 1; }

# Waits up to 60 s for a line matching pattern in file.
wait_for() {
  local i
  for ((i = 0; i < 600; i++)); do
    grep -q "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

start_holder() {
  rm -f "$scratch/fifo" "$scratch/holder.out"
  mkfifo "$scratch/fifo"
  "$HOLD" "$LOCK" <"$scratch/fifo" >"$scratch/holder.out" &
  holder_pid=$!
  exec 3>"$scratch/fifo"
  wait_for "$scratch/holder.out" '^locked$' || fail "the lock holder did not get the lock"
}

release_holder() {
  exec 3>&-
  wait "$holder_pid"
}

# 1. Waits, says so, and installs once the lock is free.
start_holder
PATH="$scratch/bin:$PATH" TESSARAL_APT_LOCK_WAIT=60 "$SOURCE/scripts/install-deps" >"$scratch/out" 2>&1 3>&- &
deps_pid=$!
wait_for "$scratch/out" 'is using the package manager; waiting up to 60 s' || fail "install-deps did not say that it waits"
[ -e "$scratch/apt-calls" ] && fail "apt-get ran while the lock was held"
release_holder
# install-deps looks again every second; the wait is bounded by its own 60 s.
wait "$deps_pid" || fail "install-deps failed after the lock was let go"
grep -q 'the package manager is free' "$scratch/out" || fail "install-deps did not say that it goes on"
grep -q '^apt-get install .*DPkg::Lock::Timeout=60.* evilwm | holder: released$' "$scratch/apt-calls" ||
  fail "apt-get install did not run after the lock was let go, with apt's own lock wait"
grep -q '^apt-get update .*DPkg::Lock::Timeout=60 | holder: released$' "$scratch/apt-calls" ||
  fail "apt-get update did not run after the lock was let go"

# 2. A lock kept past the bound: a clear failure, and apt-get never runs.
rm -f "$scratch/apt-calls"
start_holder
PATH="$scratch/bin:$PATH" TESSARAL_APT_LOCK_WAIT=1 "$SOURCE/scripts/install-deps" >"$scratch/out" 2>&1 3>&- && fail "install-deps succeeded while the lock was held"
release_holder
grep -q "the package manager is still in use by process $holder_pid after 1 s" "$scratch/out" ||
  fail "install-deps did not say why it failed"
[ -e "$scratch/apt-calls" ] && fail "apt-get ran while the lock was held"
echo "install-deps waited for the package manager and gave up at its bound"
