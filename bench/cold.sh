#!/usr/bin/env bash
# The walk from a cold cache: the fixture on a loop-mounted ext4 image,
# remounted before every run (which empties the cache of its inodes and
# folders). Needs root. Times du -sb, treeweigh-report --all-levels and the
# same with --no-look-ahead, interleaved, and prints the medians.
#   bench/cold.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
image=${TREEWEIGH_COLD_IMAGE:-/tmp/treeweigh-cold.img}
mnt=${TREEWEIGH_COLD_MOUNT:-/tmp/treeweigh-cold}
bash scripts/build.sh build >/dev/null
mkdir -p "$mnt"
if [ ! -f "$image" ]; then
  truncate -s 4G "$image"
  mkfs.ext4 -q -F -N 400000 "$image"
  mount -o loop "$image" "$mnt"
  build/bin/make-walk-fixture "$mnt/fixture"
  umount "$mnt"
fi
mountpoint -q "$mnt" && umount "$mnt"

names=("du -sb" "treeweigh-report --all-levels" "treeweigh-report --all-levels --no-look-ahead")
commands=("du -sb $mnt/fixture" "build/bin/treeweigh-report --all-levels $mnt/fixture"
          "build/bin/treeweigh-report --all-levels --no-look-ahead $mnt/fixture")
declare -A times
for ((r = 0; r < runs; r++)); do
  for i in "${!commands[@]}"; do
    mount -o loop "$image" "$mnt"
    start=$(date +%s%N)
    ${commands[$i]} >/dev/null 2>&1
    end=$(date +%s%N)
    umount "$mnt"
    times[$i]+="$(( (end - start) / 1000000 )) "
  done
done
median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
base=$(echo "${times[0]}" | median)
for i in "${!commands[@]}"; do
  m=$(echo "${times[$i]}" | median)
  printf '%-50s median %5d ms  x%.2f of du -sb   (runs: %s)\n' "${names[$i]}" "$m" "$(echo "$m / $base" | bc -l)" "${times[$i]}"
done
