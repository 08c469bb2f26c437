#!/usr/bin/env bash
# The client's resident memory on the home road, and what holds it.
#
#   scripts/measure-home-memory.sh [BUILD_BIN] [ACCOUNT_PORT] [GAME_PORT]
#
# BUILD_BIN defaults to build/release/bin (build the release preset first), the ports to 8173
# and 7173.  Three runs, each with fresh settings in a scratch folder, headless, fixed step:
#   1. the floor: the client drawing its first frame (the logo on white) and ending: the
#      program, its libraries and the GL driver with one small texture;
#   2. the login screen: 100 frames, the start-up's load done (no account server needed);
#   3. the road: tests/data/home/road.script against `account-server serve --game-loopback`
#      (a new player who registers, creates a hero and reaches the main screen), with memory
#      reports (the script's "memory" command) at the login screen, the creation panel, the
#      main screen and the last frame.
# Prints each run's peak resident memory (GNU time's maximum resident set size) and the road's
# reports: resident, peak, malloc's heap, and the texture cache's textures by size.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/bin}
account_port=${2:-8173}
game_port=${3:-7173}
for program in client account-server; do
    if [[ ! -x $bin/$program ]]; then
        echo "measure-home-memory: no $bin/$program (build the release preset first)" >&2
        exit 2
    fi
done

scratch=$(mktemp -d /tmp/home-memory-XXXXXX)
server_pid=
cleanup() {
    if [[ -n $server_pid ]]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    [[ -n ${KEEP_MEMORY_SCRATCH:-} ]] && echo "kept $scratch" >&2 || rm -rf "$scratch"
}
trap cleanup EXIT

# One client run with fresh settings; its output in $scratch/NAME.log, its peak in KB on stdout.
run_client() {
    local name=$1
    shift
    local home=$scratch/$name
    mkdir -p "$home/config" "$home/data"
    (cd "$home" && HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data ALSOFT_DRIVERS=null \
        DISPLAY= no_proxy=127.0.0.1,localhost NO_PROXY=127.0.0.1,localhost \
        /usr/bin/time -f 'peak %M' -o "$home/time.txt" "$bin/client" --headless ${MEMORY_CLIENT_STEP---fixed-step} "$@" \
        >"$scratch/$name.log" 2>&1) || {
        echo "measure-home-memory: the $name run failed; its output:" >&2
        tail -20 "$scratch/$name.log" >&2
        exit 1
    }
    awk '/^peak/ {print $2}' "$home/time.txt"
}

mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }

floor=$(run_client floor --frames 1)
login=$(run_client login --frames 100)

"$bin/account-server" serve --port "$account_port" --game-loopback "$game_port" \
    --new-character-guide-step 11 >"$scratch/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
    grep -q '^game server' "$scratch/server.log" 2>/dev/null && break
    sleep 0.1
done
script=$scratch/road.script
# The road's commands and the reports, in frame order (a report after a frame's input).
{
    grep '^at ' "$root/tests/data/home/road.script"
    printf 'at %s memory\n' 100 480 640 700
} | sort -s -n -k2,2 >"$script"
url=$(awk '/^listening / {print $2; exit}' "$scratch/server.log")
if [[ -z $url ]]; then
    echo "measure-home-memory: the account server did not start:" >&2
    cat "$scratch/server.log" >&2
    exit 1
fi
road=$(run_client road --frames 700 --account-server "$url" --input-script "$script")

echo "| run | peak resident MB |"
echo "|---|---|"
echo "| first frame (the floor) | $(mb "$floor") |"
echo "| login screen (100 frames) | $(mb "$login") |"
echo "| home road (700 frames) | $(mb "$road") |"
echo
grep -a 'memory: ' "$scratch/road.log" | sed 's/^Engine: //'
