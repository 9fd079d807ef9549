#!/usr/bin/env bash
# Builds the benchmarks and runs them: the engine against the plain transcription of the rules,
# then the graphics layer, then the search's hooks on the window's host. Arguments go to Google
# Benchmark, for example --benchmark_filter=Strategy2.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"

vk_install_packages "${VK_BUILD_PACKAGES[@]}" "${VK_TEST_PACKAGES[@]}"
vk_build release -DCMAKE_BUILD_TYPE=RelWithDebInfo
"$VK_ROOT/build/release/tests/engine_bench" "$@"
"$VK_ROOT/build/release/tests/graphics_bench" "$@"
"$VK_ROOT/build/release/tests/hooks_bench" "$@"
