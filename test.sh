#!/usr/bin/env bash
# Builds everything and runs every test: once as released, with the release files made and
# checked and made again to compare, the web page in a real Chromium, each measuring tool once
# in a quick mode, once more under AddressSanitizer and UndefinedBehaviorSanitizer, then the
# fuzz targets for a bounded time each.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"

vk_install_packages "${VK_BUILD_PACKAGES[@]}" "${VK_RELEASE_PACKAGES[@]}" "${VK_TEST_PACKAGES[@]}" \
  "${VK_WEB_PACKAGES[@]}" "${VK_WEB_TEST_PACKAGES[@]}"
vk_install_npm

echo "== Release build and tests"
vk_build release -DCMAKE_BUILD_TYPE=RelWithDebInfo
vk_ctest release

echo "== Release files: the Debian package, its checks, two builds that give the same bytes"
# The first of the two builds is this checkout's own: tools/release.sh makes dist/ here.
bash "$VK_ROOT/tests/package/check_reproducible.sh" --in-place "$VK_ROOT"
bash "$VK_ROOT/tests/package/check_package.sh" "$VK_ROOT" "$VK_ROOT/dist"

echo "== The page in a real Chromium, against the headless runner"
# tools/release.sh built the page (web.sh build) into build/web.
# The three files run at once, each in a browser of its own, even on two cores: most of their time
# they wait for the game's own pace.
vk_npm_ci "$VK_ROOT/tests/web"
(cd "$VK_ROOT/tests/web" &&
  VK_WEB_DIR="$VK_ROOT/build/web" VK_HEADLESS="$VK_ROOT/build/release/shell/vorlen-kesh-headless" \
    VK_WEB_FAILURES="$VK_ROOT/build/web-failures" node --test --test-concurrency=3)

echo "== The measuring tools, each once in a quick mode, so that none stops working unnoticed"
"$VK_ROOT/tools/measure_quick.sh"

echo "== Sanitizer build and tests"
vk_build sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DVK_SANITIZE=ON \
  -DVK_BENCHMARKS=OFF
vk_ctest sanitize

echo "== Fuzzing"
vk_build fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DVK_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
vk_ctest fuzz

echo "All tests passed."
