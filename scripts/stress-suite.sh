#!/usr/bin/env bash
# Runs the sanitized suite under load, the way a shared or small CI machine runs it, to find the
# tests whose outcome follows the machine's load.  Two set-ups:
#   loaded     (default) every core, with busy loops keeping each core busy beside the suite,
#              ctest -j 16 --repeat until-fail:3
#   two-cores  the suite pinned to two cores (taskset), ctest -j 4 --repeat until-fail:3
# Options (before any ctest arguments):
#   --set-up loaded|two-cores   the set-up above
#   --runs N                    whole runs one after the other (default 1)
#   --busy N                    busy loops beside the suite (default: one per core for loaded,
#                               none for two-cores; at most one per core)
#   --jobs N                    ctest's parallel jobs (default 16, or 4 for two-cores)
#   --repeat N                  ctest --repeat until-fail:N (default 3)
#   --cores LIST                the processors of two-cores (default 0,1)
#   --no-build                  run what is built; by default the debug-asan preset is built first
# Arguments after "--" go to ctest, e.g. one entry fifty times in a row, or a run bounded by a
# stop time (entries still running then fail with "Timeout"):
#   scripts/stress-suite.sh --runs 1 --repeat 50 -- -R 'shell\.shell_gl_tests\.1of2'
#   scripts/stress-suite.sh --set-up two-cores --repeat 1 -- --stop-time "$(date -d '+15 min' +%T)"
# Each run's log is kept under build/debug-asan/stress/; the end lists every entry and every
# GoogleTest case that failed, with the number of runs it failed in.  The exit status is 1 when
# anything failed.  The busy loops are this script's own processes, ended by their ids on exit.
set -euo pipefail
cd "$(dirname "$0")/.."

setup=loaded
runs=1
busy=
jobs=
repeat=3
cores=0,1
build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --set-up) setup=${2:?}; shift 2 ;;
    --runs) runs=${2:?}; shift 2 ;;
    --busy) busy=${2:?}; shift 2 ;;
    --jobs) jobs=${2:?}; shift 2 ;;
    --repeat) repeat=${2:?}; shift 2 ;;
    --cores) cores=${2:?}; shift 2 ;;
    --no-build) build=0; shift ;;
    --) shift; break ;;
    -h|--help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "stress-suite: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done

pin=()
case "$setup" in
  loaded)
    : "${busy:=$(nproc)}"
    : "${jobs:=16}"
    ;;
  two-cores)
    : "${busy:=0}"
    : "${jobs:=4}"
    pin=(taskset -c "$cores")
    ;;
  *) echo "stress-suite: --set-up is loaded or two-cores, not $setup" >&2; exit 2 ;;
esac
for n in "$runs" "$busy" "$jobs" "$repeat"; do
  if ! [[ "$n" =~ ^[0-9]+$ ]]; then
    echo "stress-suite: $n is not a count" >&2
    exit 2
  fi
done
if [ "$busy" -gt "$(nproc)" ]; then
  echo "stress-suite: at most $(nproc) busy loops (one per core)" >&2
  exit 2
fi

# GL tests fail rather than skip without a context, as in CI.
export CI=${CI:-true}

if [ "$build" -eq 1 ]; then
  cmake --preset debug-asan >/dev/null
  cmake --build --preset debug-asan --parallel "${BUILD_JOBS:-$(nproc)}"
fi

busy_pids=()
ctest_pid=
stop_busy() {
  local pid
  # A run stopped by hand: its ctest and the tests it started go too, not only this script.
  if [ -n "$ctest_pid" ]; then
    pkill -TERM -P "$ctest_pid" 2>/dev/null || true
    kill "$ctest_pid" 2>/dev/null || true
    wait "$ctest_pid" 2>/dev/null || true
    ctest_pid=
  fi
  for pid in "${busy_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${busy_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  busy_pids=()
}
trap stop_busy EXIT
trap 'exit 130' INT TERM
for ((i = 0; i < busy; i++)); do
  # A shell that spins for ever: one core's worth of load, ended by its id.
  "${pin[@]}" bash -c 'while :; do :; done' &
  busy_pids+=("$!")
done

logs=build/debug-asan/stress
mkdir -p "$logs"
stamp=$(date +%Y%m%d-%H%M%S)
failed_runs=0
summary=$logs/$stamp-summary.txt
: > "$summary"
for ((run = 1; run <= runs; run++)); do
  log=$logs/$stamp-$setup-run$run.log
  started=$(date +%s)
  echo "== run $run of $runs ($setup, ctest -j $jobs --repeat until-fail:$repeat, $busy busy loops); $(uptime | sed 's/.*load/load/')"
  free_kb=$(df -k --output=avail . | tail -n 1 | tr -d ' ')
  if [ "$free_kb" -lt 2097152 ]; then
    echo "   warning: $((free_kb / 1024)) MB free on this disk; tests that write fail when it fills"
  fi
  rc=0
  # In the background, so that a stop by hand (INT or TERM) reaches this script at once and its
  # exit ends the ctest too.
  "${pin[@]}" ctest --preset debug-asan -j "$jobs" --repeat "until-fail:$repeat" "$@" > "$log" 2>&1 &
  ctest_pid=$!
  wait "$ctest_pid" || rc=$?
  ctest_pid=
  minutes=$(awk -v s="$(($(date +%s) - started))" 'BEGIN { printf "%.1f", s / 60 }')
  result=$(grep -E '^[0-9]+% tests passed' "$log" || echo "no result line (exit status $rc)")
  echo "   $result; $minutes minutes; $(uptime | sed 's/.*load/load/'); log $log"
  if grep -qE 'No space left on device|mkdtemp failed' "$log"; then
    # A full disk fails tests wherever they write: such a run says nothing about load.
    echo "   the disk filled during this run ($(df -h --output=avail . | tail -n 1 | tr -d ' ') free now): its failures are the disk's"
  fi
  if [ "$rc" -ne 0 ]; then
    failed_runs=$((failed_runs + 1))
    # The entries CTest lists as failed, then the GoogleTest cases and their messages.
    # (A failure with no GoogleTest case, such as a leak found at exit, lists no case.)
    { sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^[[:space:]]+[0-9]+ - ' || true; } |
      sed -E 's/^[[:space:]]+[0-9]+ - /entry: /; s/^/run '"$run"' /' >> "$summary"
    { grep -E '^\[  FAILED  \] [A-Za-z_0-9/]+\.[A-Za-z_0-9/]+' "$log" || true; } | grep -v ' listed below' |
      sed -E 's/ \([0-9]+ ms\)$//; s/^\[  FAILED  \] /case: /' | sort -u | sed "s/^/run $run /" >> "$summary" || true
  fi
done

stop_busy
echo "== $((runs - failed_runs)) of $runs runs passed"
if [ -s "$summary" ]; then
  echo "== failed (runs in which each failed):"
  sed -E 's/^run [0-9]+ //' "$summary" | sort | uniq -c | sort -rn
  echo "(per run in $summary; messages in the runs' logs)"
  exit 1
fi
rm -f "$summary"
exit 0
