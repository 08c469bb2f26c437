#!/usr/bin/env bash
# Installs missing Debian packages, builds the sanitized Debug build and runs every test.
# Extra arguments go to ctest, e.g. ./test.sh -L core.  JOBS sets the parallel build and test
# jobs (default: the number of processors), e.g. JOBS=2 ./test.sh
set -euo pipefail
cd "$(dirname "$0")"
jobs=${JOBS:-$(nproc)}
scripts/install-debian-packages.sh
g++ --version | head -n 1
cmake --version | head -n 1
cmake --preset debug-asan
cmake --build --preset debug-asan --parallel "$jobs"
ctest --preset debug-asan --parallel "$jobs" "$@"
