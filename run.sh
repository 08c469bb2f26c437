#!/usr/bin/env bash
# Installs missing Debian packages, builds the optimised client (preset release) and runs it.
# Arguments go to the client, e.g. ./run.sh --headless --frames 60 --screenshot shot.png
# JOBS sets the parallel build jobs (default: the number of processors).
set -euo pipefail
# The build runs in the checkout; the client runs where it was called from, so relative paths
# in the arguments (input scripts, screenshots) mean what the caller meant.
root=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-$(nproc)}
(
  cd "$root"
  scripts/install-debian-packages.sh >&2
  cmake --preset release >&2
  cmake --build --preset release --parallel "$jobs" --target client >&2
)
exec "$root/build/release/bin/client" "$@"
