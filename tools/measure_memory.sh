#!/usr/bin/env bash
# Peak resident memory of the game during a computer play at 10 holes x 10 colours and during a
# series of 32767 compared games, each played by the headless runner from a script in
# tools/measure/. Prints one line for each: the run, its real time and its peak resident size.
#
# tools/measure_memory.sh [BUILD_DIR]   (default build/release, built if missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
runner=$build/shell/vorlen-kesh-headless
if [ ! -x /usr/bin/time ]; then
  source "$root/tools/setup.sh"
  vk_install_packages time
fi
if [ ! -x "$runner" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target vorlen-kesh-headless >/dev/null
fi

# measure NAME SEED: runs tools/measure/NAME.script under GNU time, which reports the peak.
measure() {
  local name=$1 seed=$2 report
  report=$(/usr/bin/time -f '%x %e %M' "$runner" --seed "$seed" --script "$root/tools/measure/$name.script" \
    -- introoff endoff 2>&1 >/dev/null | tail -n 1)
  read -r code seconds peak <<<"$report"
  if [ "$code" != 0 ]; then
    echo "$name: the run ended with status $code, not 0" >&2
    exit 1
  fi
  printf '%-16s %6.2f s  peak resident %6.1f MB\n' "$name" "$seconds" \
    "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')"
}

measure computer_10x10 1
measure compare_32767 5
