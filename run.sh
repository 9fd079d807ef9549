#!/usr/bin/env bash
# Builds the game and runs it in a window. Arguments go to the game (./run.sh --help).
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"

vk_install_packages "${VK_BUILD_PACKAGES[@]}"
vk_build game -DCMAKE_BUILD_TYPE=Release -DVK_TESTS=OFF -DVK_BENCHMARKS=OFF

exec "$VK_ROOT/build/game/shell/vorlen-kesh" "$@"
