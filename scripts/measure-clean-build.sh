#!/usr/bin/env bash
# Measures a clean sanitized build plus the whole suite on 2 cores (./test.sh from scratch), and
# prints where the time goes: configure, compile by folder, link by executable, tests by label.
# CORES picks the processors (default 0,1); the compiler cache is left out so the figure is the
# one a fresh CI machine sees.  Arguments go to ctest, as with ./test.sh.
#   CI=true scripts/measure-clean-build.sh
#   scripts/measure-clean-build.sh --report-only      # the tables of the last measured build
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/debug-asan
report=$build/build-time-report.md

if [ "${1:-}" != "--report-only" ]; then
  cores=${CORES:-0,1}
  rm -rf "$build"
  uptime | sed 's/^/load before: /'
  start=$(date +%s)
  rc=0
  # No compiler cache: CMake reads the launcher from the environment when it configures.
  env -u CMAKE_C_COMPILER_LAUNCHER -u CMAKE_CXX_COMPILER_LAUNCHER CCACHE_DISABLE=1 \
    JOBS="${JOBS:-$(taskset -c "$cores" nproc)}" \
    taskset -c "$cores" ./test.sh --output-junit "$PWD/$build/ctest-junit.xml" \
      --test-output-size-passed 4000000 --test-output-size-failed 4000000 "$@" || rc=$?
  end=$(date +%s)
  uptime | sed 's/^/load after: /'
  awk -v s="$((end - start))" -v c="$cores" \
    'BEGIN { printf "clean build + test on cores %s: %.1f minutes\n", c, s / 60 }'
  echo "date: $(date -u +%Y-%m-%d)  commit: $(git rev-parse --short HEAD 2>/dev/null || echo unknown)"
  if [ "$rc" -ne 0 ]; then
    echo "test.sh failed (exit status $rc); the tables below still show where the time went"
  fi
fi

ctest --preset debug-asan --show-only=json-v1 > "$build/ctest-tests.json"
python3 scripts/build_time_report.py "$build" | tee "$report"
echo "(also in $report)"
exit "${rc:-0}"
