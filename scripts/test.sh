#!/usr/bin/env bash
# Sets up, builds and runs every test: the x86-64 build as shipped and under
# AddressSanitizer and UndefinedBehaviorSanitizer, the engine under
# ThreadSanitizer, then the 32-bit x86 build; last the Debian packages of the
# two release builds, with their validators.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

bash scripts/build.sh build
(cd build && ctest --output-on-failure -j2)

bash scripts/build.sh build-asan -DTREEWEIGH_SANITIZE=ON
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j2)

# The engine's and the look-ahead's threads under ThreadSanitizer.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTREEWEIGH_SANITIZE_THREAD=ON >/dev/null
cmake --build build-tsan --target filesystem_tests engine_tests cli_tests treeweigh-report
TSAN_OPTIONS=halt_on_error=1 build-tsan/bin/filesystem_tests
TSAN_OPTIONS=halt_on_error=1 build-tsan/bin/engine_tests
TSAN_OPTIONS=halt_on_error=1 build-tsan/bin/cli_tests

bash scripts/build.sh build-i386 -DCMAKE_TOOLCHAIN_FILE=cmake/i386-linux-gnu.cmake
(cd build-i386 && ctest --output-on-failure -j2)

# The packages from build/ and build-i386/ as they are, checked.
bash scripts/package.sh
bash scripts/check-packages.sh
