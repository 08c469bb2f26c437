#!/usr/bin/env bash
# Installs missing Debian packages, builds the sanitized Debug build and runs every test.
# Extra arguments go to ctest, e.g. ./test.sh -L core
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-debian-packages.sh
g++ --version | head -n 1
cmake --version | head -n 1
cmake --preset debug-asan
cmake --build --preset debug-asan --parallel "$(nproc)"
ctest --preset debug-asan --parallel "$(nproc)" "$@"
