#!/usr/bin/env bash
# Sets up, builds and runs every test: the x86-64 build as shipped and under
# AddressSanitizer and UndefinedBehaviorSanitizer, the engine under
# ThreadSanitizer, then the 32-bit x86 build; last the Debian packages of the
# two release builds, with their validators.
# Each step tells on stderr how long it took, and the end the whole time, so
# that every log shows where the time goes.
set -euo pipefail
cd "$(dirname "$0")/.."

timings=()
# timed NAME COMMAND...: runs the command and tells its wall time.
timed() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  timings+=("[ci] $name: $((SECONDS - start)) s")
  echo "${timings[-1]}" >&2
}
# The breakdown once more at the end, also when a step fails.
summary() {
  local status=$?
  echo "[ci] time per step:" >&2
  printf '%s\n' "${timings[@]}" >&2
  echo "[ci] total: $SECONDS s$([ $status -eq 0 ] || echo " (failed, status $status)")" >&2
}
trap summary EXIT

timed "install-deps" bash scripts/install-deps.sh

# The tests run several at a time: each has its own temporary folders, X
# server and bus, so none waits on another. Half the cores (two at least):
# with every core busy, the file dialogs of the window tests were seen to take
# a chosen name too late.
jobs=$(( $(nproc) / 2 > 2 ? $(nproc) / 2 : 2 ))

timed "release build" bash scripts/build.sh build
timed "release tests" ctest --test-dir build --output-on-failure -j"$jobs"

# The benchmarks compile in the release tree; the others leave them out.
timed "ASan+UBSan build" bash scripts/build.sh build-asan -DTREEWEIGH_SANITIZE=ON -DTREEWEIGH_BENCHMARKS=OFF
timed "ASan+UBSan tests" env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# The engine's and the look-ahead's threads under ThreadSanitizer.
tsan_build() {
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTREEWEIGH_SANITIZE_THREAD=ON >/dev/null
  cmake --build build-tsan --target filesystem_tests engine_tests cli_tests treeweigh-report
}
# The three suites at once, each into a log of its own shown when it ends;
# any that fails fails the step.
tsan_tests() {
  local suite failed=0 pids=() logs
  logs=$(mktemp -d)
  for suite in filesystem_tests engine_tests cli_tests; do
    TSAN_OPTIONS=halt_on_error=1 build-tsan/bin/$suite >"$logs/$suite" 2>&1 &
    pids+=($!)
  done
  for suite in 0 1 2; do
    wait "${pids[$suite]}" || failed=1
  done
  for suite in filesystem_tests engine_tests cli_tests; do
    tail -n 3 "$logs/$suite"
  done
  if [ "$failed" -ne 0 ]; then
    cat "$logs"/*
  fi
  rm -rf "$logs"
  return "$failed"
}
timed "TSan build" tsan_build
timed "TSan tests" tsan_tests

# The 32-bit tree compiles every source without precompiled headers, so that
# a source that misses an #include still fails to compile.
timed "i386 build" bash scripts/build.sh build-i386 -DCMAKE_TOOLCHAIN_FILE=cmake/i386-linux-gnu.cmake \
  -DTREEWEIGH_BENCHMARKS=OFF -DTREEWEIGH_PRECOMPILE_HEADERS=OFF
timed "i386 tests" ctest --test-dir build-i386 --output-on-failure -j"$jobs"

# The packages from build/ and build-i386/ as they are, checked.
timed "packages" bash scripts/package.sh
timed "package checks" bash scripts/check-packages.sh
