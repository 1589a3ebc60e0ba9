#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are missing,
# with apt-get (through sudo when not root). Nothing missing: no apt call.
# When another package manager holds dpkg's or apt's lock (an unattended
# upgrade, a second install), waits for it up to FUR_APT_LOCK_WAIT seconds
# (default 600), saying so, instead of failing.
set -euo pipefail

missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
wait_limit=${FUR_APT_LOCK_WAIT:-600}
deadline=$((SECONDS + wait_limit))
locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

# The lock held by another process, if any: apt and dpkg keep the lock file
# open while they hold it. Without fuser apt-get's own wait below remains.
held_lock() {
  command -v fuser >/dev/null 2>&1 || return 1
  local lock
  for lock in "${locks[@]}"; do
    if [ -e "$lock" ] && "${sudo_cmd[@]}" fuser -s "$lock" 2>/dev/null; then
      echo "$lock"
      return 0
    fi
  done
  return 1
}

wait_for_locks() {
  local lock said=
  while lock=$(held_lock); do
    if [ $SECONDS -ge $deadline ]; then
      echo "another package manager still holds $lock after ${wait_limit} s: giving up" >&2
      exit 1
    fi
    if [ -z "$said" ]; then
      echo "waiting for another package manager to finish (holds $lock), at most ${wait_limit} s..."
      said=1
    fi
    sleep 2
  done
}

# apt-get with its own wait on the dpkg lock for what is left of ours (a
# lock taken between the check and the call); a refusal for apt's lists lock,
# on which that wait does not act, is tried again until the deadline.
apt_get() {
  local out status
  while :; do
    wait_for_locks
    local left=$((deadline - SECONDS))
    [ $left -gt 0 ] || left=1
    out=$(mktemp)
    set +e
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout="$left" "$@" 2>"$out"
    status=$?
    set -e
    cat "$out" >&2
    if [ $status -ne 0 ] && grep -q "Could not get lock\|Unable to lock\|Unable to acquire" "$out" &&
       [ $SECONDS -lt $deadline ]; then
      rm -f "$out"
      echo "waiting for another package manager to finish (a lock apt-get needs is held), at most ${wait_limit} s..."
      sleep 5
      continue
    fi
    rm -f "$out"
    return $status
  done
}

echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if [ "${FUR_APT_UPDATED:-0}" != 1 ]; then apt_get update -q; fi
apt_get install -y -q --no-install-recommends "${missing[@]}"
