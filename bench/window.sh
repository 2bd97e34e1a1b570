#!/usr/bin/env bash
# The window's run against treeweigh-report and du -sb on the walk
# benchmark's fixture, offscreen: top-level totals only, then all levels.
#   bench/window.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
fixture=${TREEWEIGH_FIXTURE:-/tmp/treeweigh-walk-fixture}
bash scripts/build.sh build >/dev/null
[ -d "$fixture" ] || build/bin/make-walk-fixture "$fixture"
XDG_CONFIG_HOME=$(mktemp -d) QT_QPA_PLATFORM=offscreen build/bin/bench-window "$fixture" build/bin/treeweigh-report "$runs"
