#!/usr/bin/env bash
# The report formats on the walk fixture: time and peak RSS of the HTML report
# against CSV and JSON, for the folder rows (--all-levels) and for the long
# file list (--mode files-over --size 0, one row per file). Memory must not
# grow with the report: every format is streamed.
#   bench/formats.sh [RUNS]    (the fixture stays in $TREEWEIGH_FIXTURE, default /tmp/treeweigh-walk-fixture)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
fixture=${TREEWEIGH_FIXTURE:-/tmp/treeweigh-walk-fixture}
bash scripts/build.sh build >/dev/null
[ -d "$fixture" ] || build/bin/make-walk-fixture "$fixture"
tool=build/bin/treeweigh-report
for rows in "--all-levels" "--mode files-over --size 0"; do
  # shellcheck disable=SC2086 # the row options are words
  build/bin/bench-walk "$runs" -- $tool $rows "$fixture" -- $tool $rows --format csv "$fixture" \
    -- $tool $rows --format json "$fixture"
done
