#!/usr/bin/env bash
# A run compared with a saved scan of the same tree, against the same run
# alone, on the walk fixture: time and peak RSS, interleaved. The comparison
# reads the scan on a thread of its own while the walk goes, and keeps each
# folder's figures (and for a file list or the grown list each file's name
# hash and size).
#   bench/compare.sh [RUNS]    (the fixture stays in $TREEWEIGH_FIXTURE, default /tmp/treeweigh-walk-fixture)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
fixture=${TREEWEIGH_FIXTURE:-/tmp/treeweigh-walk-fixture}
bash scripts/build.sh build >/dev/null
[ -d "$fixture" ] || build/bin/make-walk-fixture "$fixture"
tool=build/bin/treeweigh-report
scan=$(mktemp --suffix=.json.zst)
trap 'rm -f "$scan"' EXIT
"$tool" --save-scan="$scan" "$fixture" >/dev/null 2>&1
build/bin/bench-walk "$runs" \
  -- $tool --all-levels "$fixture" \
  -- $tool --all-levels --compare="$scan" "$fixture" \
  -- $tool "$fixture" \
  -- $tool --compare="$scan" "$fixture" \
  -- $tool --mode grown-over --size 0 --compare="$scan" "$fixture" \
  -- $tool --mode files-over --size 1 "$fixture" \
  -- $tool --mode files-over --size 1 --compare="$scan" "$fixture"
