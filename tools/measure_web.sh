#!/usr/bin/env bash
# The web page's figures (tests/web/measure.mjs): transfer size, load to the intro card, idle
# processor at the menu, and the strategies on the page (strategy 2 at 10 x 10 with the game's
# hooks and without, strategy 1 at 9 x 3), in a build of each kind of Asyncify instrumentation,
# against the native lab tool on the same games, with the ratio page / native beside each.
# --quick takes each figure once and briefly, in the page's own build only: it shows that every
# step still works, not what the figures are.
#
#   tools/measure_web.sh [--quick]
set -euo pipefail
source "$(dirname "$0")/setup.sh"
export NODE_PATH=/usr/share/nodejs
quick=()
[ "${1:-}" = --quick ] && quick=(--quick)

"$VK_ROOT/web.sh" build
vk_install_packages "${VK_WEB_TEST_PACKAGES[@]}"
vk_install_npm
vk_configure release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$VK_ROOT/build/release" --parallel "$(nproc)" --target vorlen-kesh-lab
# The page's own build is Asyncify restricted; the other kinds are built beside it.
cmake --build "$VK_ROOT/build/web-wasm" --parallel "$(nproc)" --target vorlen-kesh-web-bench
variants=("restricted=$VK_ROOT/build/web-wasm/shell")
if [ ${#quick[@]} -eq 0 ]; then
  for kind in analysis everywhere off; do
    tree=$VK_ROOT/build/web-measure-$kind
    emcmake cmake -S "$VK_ROOT" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVK_FONTGEN="$VK_ROOT/build/web-tools/tools/fontgen/fontgen" \
      -DVK_ICONGEN="$VK_ROOT/build/web-tools/tools/icongen/icongen" -DVK_WEB_ASYNCIFY=$kind >/dev/null
    cmake --build "$tree" --parallel "$(nproc)" --target vorlen-kesh-web vorlen-kesh-web-bench
    variants+=("$kind=$tree/shell")
  done
fi
vk_npm_ci "$VK_ROOT/tests/web"
cd "$VK_ROOT/tests/web"
node measure.mjs "${quick[@]}" "$VK_ROOT/build/web" "$VK_ROOT/build/release/tools/lab/vorlen-kesh-lab" \
  "${variants[@]}"
