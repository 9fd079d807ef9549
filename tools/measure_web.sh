#!/usr/bin/env bash
# The web page's figures (tests/web/measure.mjs): transfer size, load to the intro card, idle
# processor at the menu, and strategy 2 at 10 x 10 on the page, in a build of each kind of Asyncify
# instrumentation, against the native lab tool.
#
#   tools/measure_web.sh
set -euo pipefail
source "$(dirname "$0")/setup.sh"
export NODE_PATH=/usr/share/nodejs

"$VK_ROOT/web.sh" build
vk_install_packages "${VK_WEB_TEST_PACKAGES[@]}"
vk_install_npm
vk_configure release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$VK_ROOT/build/release" --parallel "$(nproc)" --target vorlen-kesh-lab
variants=()
for kind in restricted analysis everywhere off; do
  tree=$VK_ROOT/build/web-measure-$kind
  emcmake cmake -S "$VK_ROOT" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVK_FONTGEN="$VK_ROOT/build/web-tools/tools/fontgen/fontgen" \
    -DVK_ICONGEN="$VK_ROOT/build/web-tools/tools/icongen/icongen" -DVK_WEB_ASYNCIFY=$kind >/dev/null
  cmake --build "$tree" --parallel "$(nproc)" --target vorlen-kesh-web vorlen-kesh-web-bench
  variants+=("$kind=$tree/shell")
done
cd "$VK_ROOT/tests/web"
npm ci --no-audit --no-fund --loglevel=error
node measure.mjs "$VK_ROOT/build/web" "$VK_ROOT/build/release/tools/lab/vorlen-kesh-lab" \
  "${variants[@]}"
