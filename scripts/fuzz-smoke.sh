#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for SECONDS (default 30) on a
# scratch copy of its corpus, so the committed corpus does not grow.  JOBS sets the parallel
# build jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
seconds=${1:-30}
cmake --preset fuzz
cmake --build --preset fuzz --parallel "$jobs"
# Text renders with the pinned test fonts, as in the tests.
export FONTCONFIG_FILE="$PWD/build/fuzz/tests/fonts.conf"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for bin in build/fuzz/bin/*_fuzz; do
  [ -x "$bin" ] || continue
  name=$(basename "$bin")
  work="$scratch/$name"
  mkdir -p "$work/corpus" "$work/artifacts"
  if [ -d "fuzz/corpus/$name" ]; then cp -r "fuzz/corpus/$name/." "$work/corpus/"; fi
  if [ -d "fuzz/regressions/$name" ]; then cp -r "fuzz/regressions/$name/." "$work/corpus/"; fi
  if [ -f "fuzz/corpus/$name.seeds" ]; then
    grep -v '^#' "fuzz/corpus/$name.seeds" | while read -r seed; do
      if [ -d "$seed" ]; then cp -r "$seed/." "$work/corpus/"; elif [ -f "$seed" ]; then cp "$seed" "$work/corpus/"; fi
    done
  fi
  echo "== $name ($seconds s)"
  if ! "$bin" -max_total_time="$seconds" -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1; then
    status=1
    tail -n 30 "$work/log"
    keep="build/fuzz/findings/$name"
    mkdir -p "$keep"
    for f in "$work"/artifacts/*; do
      [ -e "$f" ] || continue
      cp "$f" "$keep/"
      echo "failing input: $keep/$(basename "$f")"
    done
  fi
done
exit $status
