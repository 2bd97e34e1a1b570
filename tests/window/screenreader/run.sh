#!/usr/bin/env bash
# Runs the program as a screen reader's user has it, and CHECKS (a Python
# script with pyatspi) against it from outside: on an X server of its own
# with a window manager (openbox), a session bus of its own and the desktop's
# accessibility (AT-SPI) bus on it, in a folder with a small tree to run over.
#   run.sh PROGRAM CHECKS
# The script gets the tree's path in TREEWEIGH_TREE and the program's id (its
# accessible application's name) in TREEWEIGH_APP. Skips (exit 77) where the
# set-up lacks a part.
set -euo pipefail
program=$1 checks=$2
for tool in Xvfb openbox dbus-run-session /usr/libexec/at-spi-bus-launcher xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/install-deps.sh)"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is not installed"; exit 77; }

home=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$home"' EXIT
mkdir -m 700 "$home/run" "$home/config"
# The tree: Data holds a 5,000-byte file and three folders with a 2,000-byte
# file each.
mkdir -p "$home/tree/Data"/{one,two,three}
head -c 5000 /dev/zero >"$home/tree/Data/a.bin"
for d in one two three; do head -c 2000 /dev/zero >"$home/tree/Data/$d/f"; done

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$home/Xvfb.log" 2>&1 &
read -r -t 20 display <&3 || { echo "Xvfb did not start:"; cat "$home/Xvfb.log"; exit 1; }
export DISPLAY=:$display
openbox --sm-disable >"$home/openbox.log" 2>&1 &

export HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run
export TREEWEIGH_TREE=$home/tree TREEWEIGH_PROGRAM=$program LC_ALL=C
# Qt serves the accessibility bus while a screen reader runs; here the
# checks are the screen reader.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE
# Under AddressSanitizer: the bus libraries keep what they allocate to the end.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
cd "$home/tree"
exec dbus-run-session -- /usr/bin/python3 "$checks"
