#!/usr/bin/env bash
# Measures a clean sanitized build plus the whole suite on 2 cores, for docs/development.md.
set -euo pipefail
cd "$(dirname "$0")/.."
rm -rf build/debug-asan
start=$(date +%s)
time taskset -c 0,1 ./test.sh
end=$(date +%s)
awk -v s="$((end - start))" 'BEGIN { printf "clean build + test on 2 cores: %.1f minutes\n", s / 60 }'
echo "date: $(date -u +%Y-%m-%d)  commit: $(git rev-parse --short HEAD 2>/dev/null || echo unknown)"
