#!/usr/bin/env bash
# Builds the ThreadSanitizer preset and runs the thread tests of one label five times over:
#   scripts/tsan.sh net
# When the kernel's address randomisation trips GCC's ThreadSanitizer ("unexpected memory
# mapping"), the run is repeated with randomisation off.
set -euo pipefail
cd "$(dirname "$0")/.."
label=${1:?usage: scripts/tsan.sh LABEL}
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
cmake --preset tsan
cmake --build --preset tsan --parallel "$(nproc)"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run() { ctest --preset tsan -L threads -L "$label" --repeat until-fail:5 --parallel "$(nproc)"; }
if run 2>&1 | tee "$log"; then
  exit 0
fi
if grep -q "unexpected memory mapping" "$log"; then
  echo "== retrying without address randomisation"
  setarch "$(uname -m)" -R bash -c "$(declare -f run); label=$label; run"
  exit $?
fi
exit 1
