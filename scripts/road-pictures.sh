#!/usr/bin/env bash
# Every road's pictures in one folder, and a contact sheet of them all.
#
#   scripts/road-pictures.sh [OUT_DIR] [--bin DIR] [--only NAME]...
#
# The roads are the script road probes of the test tree (every engine_add_script_road_probe in
# tests/**/CMakeLists.txt, read by `cmake -P`, so one declared in a function or a loop counts:
# its script, frames, screenshots, accounts file and server options), so a road added there is
# walked here too.  Each runs as its probe does: the account server
# with its scripted game server (`serve --port 0 --game-loopback 0`, the accounts file copied
# 0600), then the client, headless, fixed step, drawing only the frames it keeps
# (`--cull-unread`), waiting 1 s for each unanswered command on a road that tolerates them,
# with fresh settings in a scratch folder.  The
# screenshots land in OUT_DIR (default road-pictures) as ROAD--SHOT.png, ROAD being the probe's
# label and name ("screens_social.road_script"), with the last frame as ROAD--last.png, and
# OUT_DIR/contact-sheet.png shows them all, labelled, in road order.  OUT_DIR/roads.txt lists
# each road's outcome.
#
# DIR (default build/release/bin) holds client, account-server and contact-sheet, and the bundle
# beside them: build them first with
#   cmake --preset release && cmake --build --preset release --target client account-server contact-sheet game_bundle
# --only NAME (repeatable) walks only the roads whose name contains NAME.
# Exit status: 0 when every road ended with status 0 and wrote its screenshots; 1 otherwise
# (the pictures it could take are kept); 2 for bad usage or a missing program.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=
bin=$root/build/release/bin
only=()
while [[ $# -gt 0 ]]; do
    case $1 in
        --bin) [[ $# -ge 2 ]] || { echo "road-pictures: --bin needs a folder" >&2; exit 2; }; bin=$2; shift 2 ;;
        --only) [[ $# -ge 2 ]] || { echo "road-pictures: --only needs a name" >&2; exit 2; }; only+=("$2"); shift 2 ;;
        -*) echo "usage: scripts/road-pictures.sh [OUT_DIR] [--bin DIR] [--only NAME]..." >&2; exit 2 ;;
        *) [[ -z $out ]] || { echo "road-pictures: one OUT_DIR only" >&2; exit 2; }; out=$1; shift ;;
    esac
done
out=${out:-road-pictures}
for program in client account-server contact-sheet; do
    if [[ ! -x $bin/$program ]]; then
        echo "road-pictures: no $bin/$program; build it first:" >&2
        echo "  cmake --preset release && cmake --build --preset release --target client account-server contact-sheet game_bundle" >&2
        exit 2
    fi
done
mkdir -p "$out" || exit 2
out=$(cd "$out" && pwd)

# The roads, one a line: NAME, SCRIPT, FRAMES, SHOTS, ACCOUNTS, SERVER_ARGS and whether the road
# tolerates unanswered commands, each ended by the
# unit separator, which `read` splits at without joining two in a row as it joins tabs, so an
# empty field (a road without an accounts file) stays in its place.
roads=$(python3 - "$root" <<'PY'
# Each tests/**/CMakeLists.txt that declares a road is run by `cmake -P` with
# engine_add_script_road_probe defined to print its arguments and every other command that a
# script cannot run (targets, tests, properties) defined to do nothing, so a road declared
# inside a function or a loop (the lying-server roads) is read with its variables expanded.
import glob, os, re, subprocess, sys, tempfile
root = sys.argv[1]
keys = ['LABEL', 'TITLE', 'SCRIPT', 'FRAMES', 'SHOTS', 'SERVER_ARGS', 'ACCOUNTS', 'GAME_WORDS', 'PASSWORD', 'SECRETS',
        'MAX_FRAME_PROCESSING_MS', 'FIGURES', 'TOLERATE_WAITS']
scripting = {'set', 'unset', 'function', 'endfunction', 'macro', 'endmacro', 'foreach', 'endforeach',
             'if', 'elseif', 'else', 'endif', 'while', 'endwhile', 'string', 'list', 'math',
             'cmake_parse_arguments', 'message', 'include', 'get_filename_component', 'return', 'break',
             'continue', 'cmake_policy', 'cmake_path'}
command = re.compile(r'^\s*([A-Za-z_][A-Za-z_0-9]*)\s*\(', re.M)
defined = re.compile(r'^\s*(?:function|macro)\s*\(\s*([A-Za-z_][A-Za-z_0-9]*)', re.M | re.I)
sources = sorted(glob.glob(os.path.join(root, 'tests', '**', 'CMakeLists.txt'), recursive=True))
names = set()
for path in sources + sorted(glob.glob(os.path.join(root, 'tests', '**', '*.cmake'), recursive=True)):
    names |= {n.lower() for n in command.findall(open(path, encoding='utf-8').read())}
for path in sources:
    text = open(path, encoding='utf-8').read()
    if 'engine_add_script_road_probe' not in text:
        continue
    own = {n.lower() for n in defined.findall(text)}
    stubs = sorted(names - scripting - own - {'engine_add_script_road_probe'})
    folder = os.path.dirname(path)
    with tempfile.NamedTemporaryFile('w', suffix='.cmake', delete=False, encoding='utf-8') as driver:
        driver.write('set(CMAKE_SOURCE_DIR "%s")\nset(PROJECT_SOURCE_DIR "%s")\n' % (root, root))
        driver.write('set(CMAKE_CURRENT_SOURCE_DIR "%s")\nset(CMAKE_CURRENT_BINARY_DIR "%s")\n' % (folder, folder))
        driver.write('function(engine_add_script_road_probe)\n'
                     '  string(ASCII 31 unit)\n'
                     '  string(REPLACE ";" "${unit}" fields "${ARGV}")\n'
                     '  message("ROAD${unit}${fields}")\nendfunction()\n')
        for stub in stubs:
            driver.write('function(%s)\nendfunction()\n' % stub)
        driver.write('include("%s")\n' % path)
    try:
        run = subprocess.run(['cmake', '-P', driver.name], capture_output=True, text=True)
    finally:
        os.unlink(driver.name)
    if run.returncode != 0:
        sys.stderr.write('road-pictures: cannot read %s:\n%s' % (path, run.stderr))
        sys.exit(1)
    for line in run.stderr.splitlines():
        if not line.startswith('ROAD\x1f'):
            continue
        words = line.split('\x1f')[1:]
        name, values, key = words[0], {}, None
        for w in words[1:]:
            if w in keys:
                key = w
                values[key] = ''
            elif key is not None:
                values[key] = (values[key] + ' ' + w).strip()
        print(''.join(field + '\x1f' for field in [
            values.get('LABEL', '') + '.' + name, values.get('SCRIPT', ''), values.get('FRAMES', ''),
            values.get('SHOTS', ''), values.get('ACCOUNTS', ''), values.get('SERVER_ARGS', ''),
            'tolerate' if 'TOLERATE_WAITS' in values else '']))
PY
) || { echo "road-pictures: cannot read the roads" >&2; exit 2; }

scratch=$(mktemp -d /tmp/road-pictures-XXXXXX)
server_pid=
cleanup() {
    if [[ -n $server_pid ]]; then
        kill "$server_pid" 2>/dev/null
        wait "$server_pid" 2>/dev/null
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# Waits (60 s at most) for the server's line naming its account URL; prints the URL.
server_url() {
    local log=$1 url=
    for _ in $(seq 1 600); do
        url=$(grep -o 'listening http://127\.0\.0\.1:[0-9]*/relay-kv-master' "$log" 2>/dev/null | head -1)
        if [[ -n $url ]]; then
            echo "${url#listening }"
            return 0
        fi
        kill -0 "$server_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

status=0
pictures=()
: >"$out/roads.txt"
while IFS=$'\x1f' read -r name script frames shots accounts server_args tolerate _; do
    [[ -n $name ]] || continue
    if [[ ${#only[@]} -gt 0 ]]; then
        wanted=0
        for o in "${only[@]}"; do [[ $name == *"$o"* ]] && wanted=1; done
        [[ $wanted == 1 ]] || continue
    fi
    run=$scratch/$name
    mkdir -p "$run/config" "$run/data"
    args=(serve --port 0 --game-loopback 0)
    # shellcheck disable=SC2206  # the probe's options are blank-separated words
    [[ -n $server_args ]] && args+=($server_args)
    if [[ -n $accounts ]]; then
        install -m 0600 "$accounts" "$run/accounts.txt"
        args+=(--accounts "$run/accounts.txt")
    fi
    "$bin/account-server" "${args[@]}" >"$run/server.txt" 2>&1 &
    server_pid=$!
    if ! url=$(server_url "$run/server.txt"); then
        echo "$name: the account server did not start" | tee -a "$out/roads.txt" >&2
        status=1
        kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; server_pid=
        continue
    fi
    # A road that tolerates unanswered commands (a lying server's) waits 1 s for each, as its probe does.
    client_extra=()
    [[ $tolerate == tolerate ]] && client_extra=(--reply-wait 1)
    echo "road-pictures: $name ($frames frames)" >&2
    (cd "$run" && env -u DISPLAY HOME="$run" XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data" ALSOFT_DRIVERS=null \
        no_proxy=127.0.0.1,localhost NO_PROXY=127.0.0.1,localhost \
        timeout 900 "$bin/client" --headless --fixed-step --frames "$frames" --account-server "$url" \
        --input-script "$script" --screenshot last.png --cull-unread "${client_extra[@]}" >"$run/client.txt" 2>&1)
    client_status=$?
    kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; server_pid=
    missing=()
    IFS=, read -r -a shot_list <<<"$shots"
    for shot in "${shot_list[@]}" last.png; do
        if [[ -f $run/$shot ]]; then
            cp "$run/$shot" "$out/$name--$shot"
            pictures+=("$out/$name--$shot")
        else
            missing+=("$shot")
        fi
    done
    if [[ $client_status != 0 || ${#missing[@]} -gt 0 ]]; then
        echo "$name: client status $client_status, missing: ${missing[*]:-none}" | tee -a "$out/roads.txt" >&2
        tail -5 "$run/client.txt" >&2
        status=1
    else
        echo "$name: ${#shot_list[@]} screenshots" >>"$out/roads.txt"
    fi
done <<<"$roads"

if [[ ${#pictures[@]} -eq 0 ]]; then
    echo "road-pictures: no pictures" >&2
    exit 1
fi
"$bin/contact-sheet" "$out/contact-sheet.png" --columns 8 --width 200 "${pictures[@]}" || status=1
echo "road-pictures: ${#pictures[@]} pictures and contact-sheet.png in $out" >&2
exit $status
