#!/usr/bin/env bash
# The map of the space, offscreen: the tree built from the rows, the layout
# and the cushions painted at 1600x1000 and after a resize, for 20,020 and
# for 300,000 folders (two shapes), with the bytes per folder it holds.
#   bench/map.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build >/dev/null
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
QT_QPA_PLATFORM=offscreen build/bin/bench-map "${1:-5}"
