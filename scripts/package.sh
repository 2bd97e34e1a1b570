#!/usr/bin/env bash
# Makes the Debian packages from the two release build trees that
# scripts/test.sh builds (they are built here if missing or stale):
#   build/       x86-64  -> build/packages/treeweigh_VERSION_amd64.deb
#   build-i386/  32-bit  -> build/packages/brtreeweigh_VERSION_i386.deb
set -euo pipefail
cd "$(dirname "$0")/.."

[ -f build/build.ninja ] || bash scripts/build.sh build
[ -f build-i386/build.ninja ] || bash scripts/build.sh build-i386 -DCMAKE_TOOLCHAIN_FILE=cmake/i386-linux-gnu.cmake
cmake --build build
cmake --build build-i386

out=$PWD/build/packages
rm -rf "$out"
mkdir -p "$out"
for tree in build build-i386; do
  (cd "$tree" && cpack -G DEB -B "$out" >/dev/null)
done
rm -rf "$out/_CPack_Packages"
ls -l "$out"/*.deb
