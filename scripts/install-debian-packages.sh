#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/debian-packages.txt that are missing.
# Idempotent: when everything is present it calls no apt-get at all.
# Never upgrades or removes anything.  --check only lists what is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
list="$here/debian-packages.txt"

check_only=0
if [ "${1:-}" = "--check" ]; then check_only=1; fi

mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$list" | grep -v '^$' | sort -u)

missing_packages() {
  local p status
  for p in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    if [ "$status" != "install ok installed" ]; then
      echo "$p"
    fi
  done
}

mapfile -t missing < <(missing_packages)

if [ "${#missing[@]}" -eq 0 ]; then
  echo "debian packages: all ${#wanted[@]} present"
  exit 0
fi

if [ "$check_only" -eq 1 ]; then
  echo "debian packages missing: ${missing[*]}"
  exit 1
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo -n)
  else
    echo "debian packages missing: ${missing[*]}"
    echo "run as root: apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
    exit 1
  fi
fi

echo "debian packages: installing ${missing[*]}"
ok=0
for try in 1 2 3; do
  if "${sudo_cmd[@]}" apt-get update; then ok=1; break; fi
  echo "apt-get update failed (try $try of 3)"
  [ "$try" -lt 3 ] && sleep 10
done
if [ "$ok" -ne 1 ]; then
  echo "apt-get update failed three times" >&2
  exit 1
fi

"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
  -o DPkg::Lock::Timeout=300 "${missing[@]}"

mapfile -t still < <(missing_packages)
if [ "${#still[@]}" -ne 0 ]; then
  echo "debian packages still missing after install: ${still[*]}" >&2
  exit 1
fi
echo "debian packages: all ${#wanted[@]} present"
