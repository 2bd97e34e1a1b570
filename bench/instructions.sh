#!/usr/bin/env bash
# User-space instructions per entry of treeweigh-report, beyond start-up,
# counted by callgrind (deterministic, so comparable from build to build):
# one of the walk fixture's top folders (16,035 entries, 1,001 folders)
# walked on one thread, for a row per folder, top-level totals and a file
# list, less the same command on an empty folder. The largest items of each
# are listed after the figure.
#   bench/instructions.sh [TOP]    (TOP: the items listed per command, default 12;
#                                   the fixture stays in $TREEWEIGH_FIXTURE, default /tmp/treeweigh-walk-fixture)
set -euo pipefail
cd "$(dirname "$0")/.."
top=${1:-12}
fixture=${TREEWEIGH_FIXTURE:-/tmp/treeweigh-walk-fixture}
bash scripts/build.sh build >/dev/null
[ -d "$fixture" ] || build/bin/make-walk-fixture "$fixture"
command -v valgrind >/dev/null || { echo "instructions.sh: valgrind is needed" >&2; exit 1; }
tool=$PWD/build/bin/treeweigh-report
folder=$fixture/top-0
entries=$(($(find "$folder" | wc -l) - 1))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty"

# Instructions of one command, its callgrind output kept as $work/NAME.out.
instructions() {
  local name=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file="$work/$name.out" "$@" >/dev/null 2>"$work/$name.err"
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/$name.err"
}

echo "$folder: $entries entries"
for mode in "--all-levels" "--top-level-only" "--mode files-over"; do
  # shellcheck disable=SC2086 # the mode options are words
  empty=$(instructions empty "$tool" $mode --no-look-ahead "$work/empty")
  # shellcheck disable=SC2086
  walked=$(instructions walked "$tool" $mode --no-look-ahead "$folder")
  echo "$mode: $(( (walked - empty) / entries )) instructions per entry ($walked in all, $empty of them start-up)"
  callgrind_annotate --inclusive=no "$work/walked.out" 2>/dev/null | grep -E '^ *[0-9,]+ \(' | sed -n "2,$((top + 1))p"
done
