#!/usr/bin/env bash
# Installs the Debian packages that building and testing Veltrane need.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps.sh must run as root (it uses apt-get)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive

# Another package manager (on a fresh machine, the automatic upgrades that start after boot) may
# hold apt's locks for minutes: wait for it rather than fail at once.
lock_timeout=300
apt_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

# /proc/locks lists every lock held on a file (apt's and dpkg's are fcntl locks) by the file's
# major:minor:inode; no tool beyond coreutils is needed to read it.
apt_lock_held() {
  local lock dev id
  for lock in "${apt_locks[@]}"; do
    [ -e "$lock" ] || continue
    dev=$(stat -c %d "$lock")
    id=$(printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "$(stat -c %i "$lock")")
    grep -q " $id " /proc/locks 2>/dev/null && return 0
  done
  return 1
}

# apt's own timeout covers the dpkg locks only, not the lists lock that apt-get update takes.
wait_for_apt_locks() {
  local waited=0
  apt_lock_held || return 0
  echo "install-deps.sh: another package manager holds apt's lock; waiting for it (up to ${lock_timeout}s)" >&2
  while apt_lock_held && [ "$waited" -lt "$lock_timeout" ]; do
    sleep 2
    waited=$((waited + 2))
  done
}

apt_get() {
  wait_for_apt_locks
  apt-get -o DPkg::Lock::Timeout="$lock_timeout" "$@"
}

apt_get update -qq
apt_get install -y -qq --no-install-recommends \
  build-essential cmake pkg-config \
  juce-modules-source-data \
  libgtest-dev libgmock-dev libbenchmark-dev \
  libsndfile1-dev libcairo2-dev libexpat1-dev rapidjson-dev libxcb1-dev libfontconfig-dev fonts-dejavu-core \
  xvfb x11-xkb-utils xkb-data libxcb-xtest0-dev \
  >/dev/null
