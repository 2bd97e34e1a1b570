#!/usr/bin/env bash
# The pictures and icons kept in window/pictures/ are what draw-pictures draws
# now: a drawing changed without redrawing them (or a hand-edited file) fails.
# logo.png is left out: its lettering depends on the installed fonts.
# Antialiased edges may come out a level apart on another processor (Qt's
# raster engine picks its SIMD code by the CPU), so a file that is not the
# same bytes passes when no pixel differs by more than 1 % in any channel.
#   check_pictures.sh DRAW_PICTURES PICTURES_DIR
set -euo pipefail
draw=$1 kept=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$draw" "$out"
status=0
for f in "$out"/*; do
  name=${f##*/}
  [ "$name" = logo.png ] && continue
  cmp -s "$f" "$kept/$name" && continue
  differing=$(compare -fuzz 1% -metric AE "$f" "$kept/$name" null: 2>&1 || true)
  if [ "$differing" != 0 ]; then
    echo "window/pictures/$name differs from what draw-pictures draws (run: draw-pictures window/pictures)" >&2
    status=1
  fi
done
exit $status
