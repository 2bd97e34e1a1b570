#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test
# TreeWeigh. Needs root (apt-get); does nothing when all is there already.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev
  # Qt's private GUI headers: the report pane's accessibility tests turn
  # Qt's accessibility on as a screen reader's bridge does
  qt6-base-private-dev
  # the window's German and French: lupdate and lrelease with their CMake
  # rules (the .qm files are made at build time), and Qt's own translations
  # (qtbase_de.qm...), so that its dialogs speak the user's language too
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  libgtest-dev
  # scan files compressed as gzip and Zstandard (--save-scan FILE.gz, .zst)
  zlib1g-dev libzstd-dev
  # tests read the saved scans back with ncdu, whose format they are in, and
  # read ncdu's and gdu's own exports
  ncdu gdu
  xvfb xauth imagemagick
  # the window's frame tests run under their own Xvfb with this window manager
  openbox
  # the faces the program draws with (window/FontTable.cpp)
  fonts-dejavu-core fonts-liberation
  # ghostscript's fonts, on most desktops that print: their fontconfig
  # aliases claim Courier, Helvetica and Times, which the tests must survive
  fonts-urw-base35
  # the 32-bit x86 build, and an emulator for kernels that cannot run it
  g++-multilib qt6-base-dev:i386 qt6-base-private-dev:i386 qt6-tools-dev:i386 libgtest-dev:i386
  zlib1g-dev:i386 libzstd-dev:i386 qemu-user
  # the manual page of treeweigh-report (made from its --help), the Debian
  # packages (dpkg-shlibdeps) and their checks
  help2man dpkg-dev groff-base desktop-file-utils appstream lintian
  # the CSV and JSON reports are read back by a test with python3 and jq
  python3 jq
  # the fleet recipe's test: a Dask LocalCluster of two workers, and
  # dask.dataframe over the reports (Debian's python3, /usr/bin/python3)
  python3-distributed python3-dask python3-pandas python3-fsspec python3-toolz python3-partd
  # FUSE file systems of the tests' own: storage whose listing never answers
  # (the signal tests), files that block when read (the save dialog's test)
  fuse3 libfuse3-dev
  # the screen-reader test reads the window over the desktop's accessibility
  # bus, as a screen reader does (a session bus, the AT-SPI bus, pyatspi),
  # and gives it keys as the desktop does
  dbus at-spi2-core python3-pyatspi xdotool
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages (${missing[*]}); run this script as root" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
apt-get update -q
apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
