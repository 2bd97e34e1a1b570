#!/usr/bin/env bash
# The walk over a network file system: an sshd on a loopback port with a
# throw-away host key and user key, the fixture mounted with sshfs afresh
# before every run (which empties its caches), interleaving du -sb,
# treeweigh-report --all-levels and the same with --no-look-ahead; medians
# and ratios to du -sb, once with sshfs' default options and once with
# -o dir_cache=no (sshfs 3.7's name for the former cache=no: every
# stat a round-trip). Needs root; installs
# openssh-server and sshfs if missing; stops the sshd, unmounts and removes
# its keys at the end. Another treeweigh-report to compare (an earlier
# build) can be named in $TREEWEIGH_COMPARE; gdu and ncdu join when installed.
#   bench/network.sh [RUNS]   (the fixture: $TREEWEIGH_NETWORK_FIXTURE, default
#                              /tmp/treeweigh-network-fixture, 30,000 files)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
fixture=${TREEWEIGH_NETWORK_FIXTURE:-/tmp/treeweigh-network-fixture}
port=${TREEWEIGH_SSH_PORT:-22022}
[ "$(id -u)" = 0 ] || { echo "bench/network.sh: needs root (an sshd, mounts)" >&2; exit 2; }
command -v sshfs >/dev/null && [ -x /usr/sbin/sshd ] \
  || { apt-get install -y -qq openssh-server sshfs >/dev/null; }
bash scripts/build.sh build >/dev/null
report=$PWD/build/bin/treeweigh-report
source bench/interleaved.sh
if [ ! -d "$fixture" ]; then
  # A tenth of the walk fixture: 2 top folders of the same shape.
  build/bin/make-walk-fixture "$fixture.full" >/dev/null
  mkdir "$fixture"
  mv "$fixture.full/top-0" "$fixture.full/top-1" "$fixture/"
  rm -rf "$fixture.full"
fi

work=$(mktemp -d /tmp/treeweigh-network.XXXXXX)
mnt=$work/mnt
mkdir "$mnt"
# Never removes anything while the mount is there: a recursive removal would
# reach through it into the fixture.
unmount() {
  for _ in $(seq 20); do
    mountpoint -q "$mnt" || return 0
    fusermount3 -u "$mnt" 2>/dev/null || sleep 0.5
  done
  fusermount3 -u -z "$mnt" 2>/dev/null || true
  ! mountpoint -q "$mnt"
}
cleanup() {
  local unmounted=yes
  unmount || unmounted=no
  [ -f "$work/sshd.pid" ] && kill "$(cat "$work/sshd.pid")" 2>/dev/null || true
  [ -f "$work/made-run-sshd" ] && rmdir /run/sshd 2>/dev/null || true
  if [ "$unmounted" = yes ]; then
    rm -f "$work"/host_key* "$work"/user_key* "$work"/authorized_keys "$work"/sshd_config "$work"/sshd.pid "$work"/made-run-sshd
    rmdir "$mnt" "$work"
  else
    echo "bench/network.sh: $mnt is still mounted; left $work in place" >&2
  fi
}
trap cleanup EXIT
ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$work/user_key"
cp "$work/user_key.pub" "$work/authorized_keys"
cat > "$work/sshd_config" <<CONF
Port $port
ListenAddress 127.0.0.1
HostKey $work/host_key
PidFile $work/sshd.pid
AuthorizedKeysFile $work/authorized_keys
StrictModes no
PermitRootLogin prohibit-password
PasswordAuthentication no
UsePAM no
Subsystem sftp internal-sftp
CONF
# sshd wants its privilege-separation folder; made here only if missing, and removed again.
[ -d /run/sshd ] || { mkdir /run/sshd; touch "$work/made-run-sshd"; }
/usr/sbin/sshd -f "$work/sshd_config"
for _ in $(seq 50); do [ -f "$work/sshd.pid" ] && break; sleep 0.1; done

names=("du -sb" "treeweigh-report --all-levels" "treeweigh-report --all-levels --no-look-ahead")
commands=("du -sb $mnt" "$report --all-levels $mnt" "$report --all-levels --no-look-ahead $mnt")
if [ -n "${TREEWEIGH_COMPARE:-}" ]; then
  names+=("compared: --all-levels" "compared: --all-levels --no-look-ahead")
  commands+=("$TREEWEIGH_COMPARE --all-levels $mnt" "$TREEWEIGH_COMPARE --all-levels --no-look-ahead $mnt")
fi
add_other_tools "$mnt"
sshfsOptions="IdentityFile=$work/user_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null"
for extra in "" "dir_cache=no"; do
  echo "sshfs ${extra:-default options}, $runs runs (load average before: $(cut -d' ' -f1-3 /proc/loadavg))"
  declare -A times=()
  for ((r = 0; r < runs; r++)); do
    for i in "${!commands[@]}"; do
      sshfs -p "$port" -o "$sshfsOptions${extra:+,$extra}" "root@127.0.0.1:$fixture" "$mnt"
      start=$(date +%s%N)
      ${commands[$i]} >/dev/null 2>&1
      end=$(date +%s%N)
      unmount
      times[$i]+="$(( (end - start) / 1000000 )) "
    done
  done
  print_interleaved "  "
  echo "  (load average after: $(cut -d' ' -f1-3 /proc/loadavg))"
done
