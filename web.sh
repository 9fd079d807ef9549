#!/usr/bin/env bash
# The game as a web page. `./web.sh build` builds the page into build/web/ (index.html, the .js
# and the .wasm: static files that any web server can serve); `./web.sh` builds it and serves it
# on 127.0.0.1, printing the address; `./web.sh serve` serves what was built.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"

action=${1:-serve-built}
case $action in
  build | serve | serve-built) ;;
  *)
    echo "usage: web.sh [build|serve]" >&2
    exit 2
    ;;
esac

if [ "$action" != serve ]; then
  vk_install_packages "${VK_BUILD_PACKAGES[@]}" "${VK_WEB_PACKAGES[@]}"
  # emscripten's optimiser needs Debian's acorn; nothing is ever fetched from the internet.
  export NODE_PATH=/usr/share/nodejs
  # The build-time generators run on this machine: fontgen is built natively first.
  vk_configure web-tools -DCMAKE_BUILD_TYPE=Release -DVK_TESTS=OFF -DVK_BENCHMARKS=OFF
  cmake --build "$VK_ROOT/build/web-tools" --parallel "$(nproc)" --target fontgen icongen
  emcmake cmake -S "$VK_ROOT" -B "$VK_ROOT/build/web-wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVK_FONTGEN="$VK_ROOT/build/web-tools/tools/fontgen/fontgen" \
    -DVK_ICONGEN="$VK_ROOT/build/web-tools/tools/icongen/icongen" -DVK_REPRODUCIBLE=ON >/dev/null
  cmake --build "$VK_ROOT/build/web-wasm" --parallel "$(nproc)"
  rm -rf "$VK_ROOT/build/web"
  mkdir -p "$VK_ROOT/build/web"
  cp "$VK_ROOT/build/web-wasm/shell/index.html" "$VK_ROOT/build/web-wasm/shell/vorlen-kesh.js" \
    "$VK_ROOT/build/web-wasm/shell/vorlen-kesh.wasm" \
    "$VK_ROOT/build/web-wasm/shell/vorlen-kesh-64.png" "$VK_ROOT/build/web/"
  echo "The page is in $VK_ROOT/build/web/"
fi
[ "$action" = build ] && exit 0

exec node "$VK_ROOT/tests/web/serve.mjs" "$VK_ROOT/build/web"
