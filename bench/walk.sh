#!/usr/bin/env bash
# The walk benchmark: treeweigh-report --all-levels against du -sb on a tree
# of about 300,000 files in 20,000 folders, warm cache, interleaved runs.
#   bench/walk.sh [RUNS]    (the fixture stays in $TREEWEIGH_FIXTURE, default /tmp/treeweigh-walk-fixture)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
fixture=${TREEWEIGH_FIXTURE:-/tmp/treeweigh-walk-fixture}
bash scripts/build.sh build >/dev/null
[ -d "$fixture" ] || build/bin/make-walk-fixture "$fixture"
build/bin/bench-walk "$runs" -- du -sb "$fixture" -- build/bin/treeweigh-report --all-levels "$fixture" \
  -- build/bin/treeweigh-report --all-levels --no-look-ahead "$fixture"
