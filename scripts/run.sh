#!/usr/bin/env bash
# Sets up, builds and starts TreeWeigh: scripts/run.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
exec build/bin/treeweigh-report "${1:-.}"
