#!/bin/sh
# Runs sprite_floor, sprite_bench --batch and sprite_bench alternately three times with N
# sprites and F frames and prints the medians, the batched-to-floor ratio and the draw calls.
# usage: bench/sprite_compare.sh N F [BIN_DIR]   (BIN_DIR defaults to build/release/bin)
set -eu
n=${1:?usage: sprite_compare.sh N F [BIN_DIR]}
f=${2:?usage: sprite_compare.sh N F [BIN_DIR]}
bin=${3:-$(dirname "$0")/../build/release/bin}
ms() { sed -n 's/.*ms_per_frame=\([0-9.]*\).*/\1/p'; }
floor="" batched="" plain="" draws_b="" draws_p=""
for run in 1 2 3; do
  floor="$floor $("$bin/sprite_floor" --sprites "$n" --frames "$f" 2>/dev/null | ms)"
  out=$("$bin/sprite_bench" --sprites "$n" --frames "$f" --batch 2>/tmp/sprite_compare.$$)
  batched="$batched $(echo "$out" | ms)"
  draws_b=$(sed -n 's/.*draw_calls_per_frame=\([0-9]*\).*/\1/p' /tmp/sprite_compare.$$)
  out=$("$bin/sprite_bench" --sprites "$n" --frames "$f" 2>/tmp/sprite_compare.$$)
  plain="$plain $(echo "$out" | ms)"
  draws_p=$(sed -n 's/.*draw_calls_per_frame=\([0-9]*\).*/\1/p' /tmp/sprite_compare.$$)
done
rm -f /tmp/sprite_compare.$$
median() { printf '%s\n' $1 | sort -g | sed -n 2p; }
mf=$(median "$floor"); mb=$(median "$batched"); mp=$(median "$plain")
echo "sprites=$n frames=$f LP_NUM_THREADS=${LP_NUM_THREADS:-unset} cores=$(nproc)"
echo "floor_ms=$mf batched_ms=$mb unbatched_ms=$mp"
echo "batched_to_floor=$(awk -v b="$mb" -v f="$mf" 'BEGIN { printf "%.3f", b / f }')"
echo "draw_calls_batched=$draws_b draw_calls_unbatched=$draws_p"
