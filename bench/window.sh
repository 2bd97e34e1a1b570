#!/usr/bin/env bash
# The window's run against treeweigh-report and du -sb on the walk
# benchmark's fixture, offscreen: top-level totals only, then all levels;
# with --dense, on 300 folders of 1,000 empty folders each (300,302 rows with
# all levels), where the cost per report row is all there is.
#   bench/window.sh [--dense] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
dense=
if [ "${1:-}" = --dense ]; then dense=--folders-only; shift; fi
runs=${1:-7}
if [ -n "$dense" ]; then
  fixture=${TREEWEIGH_DENSE_FIXTURE:-/tmp/treeweigh-dense-fixture}
else
  fixture=${TREEWEIGH_FIXTURE:-/tmp/treeweigh-walk-fixture}
fi
bash scripts/build.sh build >/dev/null
[ -d "$fixture" ] || build/bin/make-walk-fixture $dense "$fixture"
XDG_CONFIG_HOME=$(mktemp -d) QT_QPA_PLATFORM=offscreen build/bin/bench-window "$fixture" build/bin/treeweigh-report "$runs"
