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
#   4. the road again under heaptrack (when installed; MEMORY_HEAPTRACK=0 skips it), against
#      a second server on the next two ports: the client's own share of the heap.
# Prints each run's peak resident memory (GNU time's maximum resident set size) and the road's
# reports: resident, peak, malloc's heap, and the texture cache's textures by size.  Then the
# client's own share: the heap at its highest outside the GL driver (Mesa, llvmpipe, LLVM) and
# the sound library (OpenAL), told apart by the libraries each allocation's backtrace passes
# through, plus the texture cache's bytes on the main screen (llvmpipe keeps a texture's
# storage in the driver's heap, so it is counted once, as textures); beside it the road's peak
# resident figure.  The aim on the home road: 35 MB or less.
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
        /usr/bin/time -f 'peak %M' -o "$home/time.txt" ${client_wrapper:-} "$bin/client" --headless ${MEMORY_CLIENT_STEP---fixed-step} "$@" \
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

# A fresh account server on the two ports, its log in $scratch/NAME.log, its address in $url.
start_server() {
    local name=$1 account=$2 game=$3
    "$bin/account-server" serve --port "$account" --game-loopback "$game" \
        --new-character-guide-step 11 >"$scratch/$name.log" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        grep -q '^game server' "$scratch/$name.log" 2>/dev/null && break
        sleep 0.1
    done
    url=$(awk '/^listening / {print $2; exit}' "$scratch/$name.log")
    if [[ -z $url ]]; then
        echo "measure-home-memory: the account server did not start:" >&2
        cat "$scratch/$name.log" >&2
        exit 1
    fi
}
stop_server() {
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
}

start_server server "$account_port" "$game_port"
script=$scratch/road.script
# The road's commands and the reports, in frame order (a report after a frame's input).
{
    grep '^at ' "$root/tests/data/home/road.script"
    printf 'at %s memory\n' 100 480 640 700
} | sort -s -n -k2,2 >"$script"
road=$(run_client road --frames 700 --account-server "$url" --input-script "$script")
stop_server

heap_run=
if [[ ${MEMORY_HEAPTRACK:-1} != 0 ]] && command -v heaptrack >/dev/null && command -v heaptrack_print >/dev/null; then
    # The road registers the same player name: a new server for the second walk.
    start_server server-heap $((account_port + 1)) $((game_port + 1))
    client_wrapper="heaptrack -o $scratch/heap-profile" run_client road-heap --frames 700 --account-server "$url" \
        --input-script "$script" >/dev/null
    stop_server
    heap_run=$(ls "$scratch"/heap-profile.*z* 2>/dev/null | head -1)
fi

echo "| run | peak resident MB |"
echo "|---|---|"
echo "| first frame (the floor) | $(mb "$floor") |"
echo "| login screen (100 frames) | $(mb "$login") |"
echo "| home road (700 frames) | $(mb "$road") |"
echo
grep -a 'memory: ' "$scratch/road.log" | sed 's/^Engine: //'

# The client's own share.  Each backtrace's part of the heap at its highest (heaptrack_print's
# peak consumers, unmerged below each allocation site), given to the GL driver or the sound
# library when any frame of it lies in one of their libraries, else to the client.
textures_home=$(grep -a 'memory: frame 640:' "$scratch/road.log" | sed -n 's/.*; textures \([0-9.]*\) MB.*/\1/p')
if [[ -n $heap_run && -n $textures_home ]]; then
    heaptrack_print -f "$heap_run" -p 1 -a 0 -T 0 -l 0 -n 1000000 -s 1000000 2>/dev/null | awk \
        -v textures="$textures_home" -v peak="$(mb "$road")" '
        function bytes(text,   n, unit) {
            n = text + 0; unit = substr(text, length(text), 1)
            if (unit == "K") n *= 1000; else if (unit == "M") n *= 1000000; else if (unit == "G") n *= 1000000000
            return n
        }
        function settle() {
            if (size == "") return
            if (owner ~ /driver/) driver += size; else if (owner ~ /sound/) sound += size; else client += size
            size = ""
        }
        function classify(line) {
            if (line ~ /libLLVM|libgallium|_dri\.so|swrast|libGLX_mesa|libEGL_mesa|libglapi|libgbm|libdrm|libvulkan/) owner = owner " driver"
            else if (line ~ /libopenal/) owner = owner " sound"
        }
        /^PEAK MEMORY CONSUMERS/ { on = 1; next }
        on && /^[A-Z]+ / && !/^PEAK/ { settle(); on = 0 }
        !on { next }
        /peak memory consumed over/ { settle(); site = ""; reading_site = 1; next }
        reading_site && /^  in / { site = $0; next }
        /^[0-9.]+[KMGB]? consumed over/ { settle(); size = bytes($1); owner = ""; classify(site); reading_site = 0; next }
        /^ +in / { classify($0) }
        END {
            settle()
            mbs = 1024 * 1024
            printf "\nheap at its highest: client %.1f MB, GL driver %.1f MB, sound library %.1f MB\n", client / mbs, driver / mbs, sound / mbs
            printf "client'"'"'s own share: %.1f MB (heap outside the driver and the sound library %.1f MB + textures on the main screen %.1f MB); peak resident %.1f MB\n", client / mbs + textures, client / mbs, textures, peak
        }'
elif [[ ${MEMORY_HEAPTRACK:-1} != 0 ]]; then
    echo "measure-home-memory: no heaptrack (or no main-screen report): the client's own share is not measured" >&2
fi
