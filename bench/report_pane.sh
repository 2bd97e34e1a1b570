#!/usr/bin/env bash
# The report pane at 1,000, 50,000 and 200,000 folder rows, offscreen, and the
# same 50-row report side by side with a rich-text view (build/report-side-by-side.png).
#   bench/report_pane.sh [ROWS...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build >/dev/null
QT_QPA_PLATFORM=offscreen build/bin/bench-report-pane "$@"
QT_QPA_PLATFORM=offscreen build/bin/report-side-by-side build/report-side-by-side.png 50 >/dev/null 2>&1
echo "side by side: $(pwd)/build/report-side-by-side.png"
