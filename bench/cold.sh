#!/usr/bin/env bash
# The walk from a cold cache: `sync; echo 3 > /proc/sys/vm/drop_caches`
# before every run (needs root), interleaving du -sb, the floor (bench-floor
# with 16 threads on a stack of folders, no order, no report),
# treeweigh-report --all-levels and the same with --no-look-ahead over the 300,000-file
# fixture; prints medians and their ratios to du -sb. Another
# treeweigh-report to compare (an earlier build) can be named in
# $TREEWEIGH_COMPARE; gdu and ncdu join when installed.
#   bench/cold.sh [RUNS]    (the fixture: $TREEWEIGH_FIXTURE, default /tmp/treeweigh-walk-fixture)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
fixture=${TREEWEIGH_FIXTURE:-/tmp/treeweigh-walk-fixture}
[ "$(id -u)" = 0 ] || { echo "bench/cold.sh: dropping the page cache needs root" >&2; exit 2; }
bash scripts/build.sh build >/dev/null
[ -d "$fixture" ] || build/bin/make-walk-fixture "$fixture"
report=$PWD/build/bin/treeweigh-report
source bench/interleaved.sh

names=("du -sb" "floor: 16 threads, no order" "treeweigh-report --all-levels" "treeweigh-report --all-levels --no-look-ahead")
commands=("du -sb $fixture" "$PWD/build/bin/bench-floor 16 $fixture" "$report --all-levels $fixture"
          "$report --all-levels --no-look-ahead $fixture")
if [ -n "${TREEWEIGH_COMPARE:-}" ]; then
  names+=("compared: --all-levels" "compared: --all-levels --no-look-ahead")
  commands+=("$TREEWEIGH_COMPARE --all-levels $fixture" "$TREEWEIGH_COMPARE --all-levels --no-look-ahead $fixture")
fi
add_other_tools "$fixture"
echo "cold cache, $fixture, $runs runs (load average before: $(cut -d' ' -f1-3 /proc/loadavg))"
declare -A times
for ((r = 0; r < runs; r++)); do
  for i in "${!commands[@]}"; do
    sync
    echo 3 > /proc/sys/vm/drop_caches
    start=$(date +%s%N)
    ${commands[$i]} >/dev/null 2>&1
    end=$(date +%s%N)
    times[$i]+="$(( (end - start) / 1000000 )) "
  done
done
print_interleaved ""
echo "(load average after: $(cut -d' ' -f1-3 /proc/loadavg))"
