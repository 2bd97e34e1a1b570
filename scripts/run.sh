#!/usr/bin/env bash
# Sets up, builds and starts TreeWeigh: scripts/run.sh [FOLDER]
# The folder list opens on FOLDER (default: the current folder).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
folder=$(cd "${1:-.}" && pwd)
cd "$top"
bash scripts/install-deps.sh
bash scripts/build.sh build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display to show the window on; start it from a desktop session," >&2
  echo "     or print the report with: build/bin/treeweigh-report $folder" >&2
  exit 1
fi
cd "$folder"
exec "$top/build/bin/NewTreeWeigh"
