#!/usr/bin/env bash
# Builds the game and runs it.
#
# The game's window is not built yet. Until it is, this builds the lab tool and plays a small
# comparison of the two strategies with it: 500 random secrets of 4 holes and 6 colours.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"

vk_install_packages "${VK_BUILD_PACKAGES[@]}"
vk_build game -DCMAKE_BUILD_TYPE=Release -DVK_TESTS=OFF -DVK_BENCHMARKS=OFF

echo
echo "The game's window is still to come; meanwhile, the two strategies compared on 500 games:"
echo
"$VK_ROOT/build/game/tools/lab/vorlen-kesh-lab" compare --holes 4 --colours 6 --games 500 "$@"
