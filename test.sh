#!/usr/bin/env bash
# Installs missing Debian packages, builds the sanitized Debug build and runs every test.
# Extra arguments go to ctest, e.g. ./test.sh -L core.  JOBS sets the parallel build and test
# jobs (default: the number of processors), e.g. JOBS=2 ./test.sh
set -euo pipefail
cd "$(dirname "$0")"
jobs=${JOBS:-$(nproc)}
stages=()
stage() { stages+=("$1 $SECONDS"); SECONDS=0; }
SECONDS=0
scripts/install-debian-packages.sh
clang++-14 --version | head -n 1
cmake --version | head -n 1
stage packages
cmake --preset debug-asan
stage configure
cmake --build --preset debug-asan --parallel "$jobs"
stage build
rc=0
ctest --preset debug-asan --parallel "$jobs" "$@" || rc=$?
stage test
# Wall time of each stage, for scripts/measure-clean-build.sh and CI logs.
printf '%s\n' "${stages[@]}" > build/debug-asan/stage-times.txt
echo "test.sh stages (seconds): ${stages[*]}"
exit "$rc"
