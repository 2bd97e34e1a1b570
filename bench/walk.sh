#!/usr/bin/env bash
# The walk benchmark, warm cache, interleaved runs: treeweigh-report
# --all-levels (and --no-look-ahead, and saving the scan plain, gzip- and
# Zstandard-compressed) against du -sb and the floor (bench-floor: two
# threads on a stack of folders, no order, no report; and the same handing
# every folder to the stack, --share-every-folder) on two trees; then the report of the
# first tree from its saved scan against its walk:
#  - about 300,000 files in 20,000 folders ($TREEWEIGH_FIXTURE, default /tmp/treeweigh-walk-fixture);
#  - 300 folders of 1,000 empty folders each ($TREEWEIGH_DENSE_FIXTURE, default /tmp/treeweigh-dense-fixture);
#  - a real tree of this machine's, /usr by default ($TREEWEIGH_REAL_TREE).
# Another treeweigh-report to compare (an earlier build) can be named in $TREEWEIGH_COMPARE.
#   bench/walk.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
fixture=${TREEWEIGH_FIXTURE:-/tmp/treeweigh-walk-fixture}
dense=${TREEWEIGH_DENSE_FIXTURE:-/tmp/treeweigh-dense-fixture}
real=${TREEWEIGH_REAL_TREE:-/usr}
bash scripts/build.sh build >/dev/null
[ -d "$fixture" ] || build/bin/make-walk-fixture "$fixture"
[ -d "$dense" ] || build/bin/make-walk-fixture --folders-only "$dense"
scans=$(mktemp -d)
trap 'rm -rf "$scans"' EXIT
for tree in "$fixture" "$dense" "$real"; do
  echo "== $tree (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
  commands=(-- du -sb "$tree" -- build/bin/bench-floor 2 "$tree" -- build/bin/bench-floor --share-every-folder 2 "$tree"
            -- build/bin/treeweigh-report --all-levels "$tree"
            -- build/bin/treeweigh-report --all-levels --no-look-ahead "$tree"
            -- build/bin/treeweigh-report --all-levels --save-scan="$scans/scan.json" "$tree"
            -- build/bin/treeweigh-report --all-levels --save-scan="$scans/scan.json.gz" "$tree"
            -- build/bin/treeweigh-report --all-levels --save-scan="$scans/scan.json.zst" "$tree")
  if [ -n "${TREEWEIGH_COMPARE:-}" ]; then
    commands+=(-- "$TREEWEIGH_COMPARE" --all-levels "$tree" -- "$TREEWEIGH_COMPARE" --all-levels --no-look-ahead "$tree")
  fi
  build/bin/bench-walk "$runs" "${commands[@]}"
  echo "   (load average after: $(cut -d' ' -f1-3 /proc/loadavg))"
done

# The report of a saved scan against the walk of the tree it was made of,
# and what the scan takes per entry.
echo "== $fixture from its scan (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
for suffix in "" .gz .zst; do
  build/bin/treeweigh-report --save-scan="$scans/fixture.json$suffix" "$fixture" >/dev/null 2>&1
done
entries=$(grep -c '"name"' "$scans/fixture.json")
for suffix in "" .gz .zst; do
  size=$(stat -c %s "$scans/fixture.json$suffix")
  echo "   scan$suffix: $size bytes, $((size / entries)).$(( (size * 10 / entries) % 10 )) bytes per entry ($entries entries)"
done
build/bin/bench-walk "$runs" -- build/bin/treeweigh-report --all-levels "$fixture" \
  -- build/bin/treeweigh-report --all-levels --from-scan="$scans/fixture.json" \
  -- build/bin/treeweigh-report --all-levels --from-scan="$scans/fixture.json.zst"
echo "   (load average after: $(cut -d' ' -f1-3 /proc/loadavg))"
