#!/usr/bin/env bash
# Runs each of the measuring tools once, in its quick mode, so that none can stop working
# unnoticed: the figures it prints mean nothing, only that every step still runs. ./test.sh runs
# it after the release build, the page and its tests; it takes a minute or so.
#
#   tools/measure_quick.sh
set -euo pipefail
source "$(dirname "$0")/setup.sh"
game=$VK_ROOT/build/release/shell/vorlen-kesh

run() {
  echo "-- $*"
  "$@"
}
run "$VK_ROOT/tools/measure_memory.sh"
run "$VK_ROOT/tools/measure_runner.sh" --quick
run "$VK_ROOT/tools/measure_window_memory.sh" --quick "$game"
for screen in "" --menu --intro; do
  # shellcheck disable=SC2086
  run "$VK_ROOT/tools/measure_idle_cpu.sh" $screen "$game" 1
done
run "$VK_ROOT/tools/measure_idle.sh" --seconds 1 "$game"
run "$VK_ROOT/tools/closes_at_open.sh" --times 3 --load 1 "$game"
run "$VK_ROOT/tools/measure/shape.sh" >/dev/null
run "$VK_ROOT/tools/measure_web.sh" --quick
run "$VK_ROOT/tools/measure_web_idle.sh" 1 1
# A benchmark that finds the engine and the transcription at odds says so, but ends with 0. The
# search's hooks in an open window need a display, which this run has not.
run "$VK_ROOT/bench.sh" --benchmark_filter='-(Transcription/(8x8|10x10)|OpenWindow)' \
  --benchmark_min_time=0.01 \
  >"$VK_ROOT/build/bench-quick.txt" 2>&1
if grep -q 'ERROR OCCURRED' "$VK_ROOT/build/bench-quick.txt"; then
  grep 'ERROR OCCURRED' "$VK_ROOT/build/bench-quick.txt" >&2
  exit 1
fi
echo "All the measuring tools ran."
