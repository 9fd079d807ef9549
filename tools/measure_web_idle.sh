#!/usr/bin/env bash
# The page's idle at the main menu (tests/web/measure_idle.mjs): how often it wakes a second, and
# the share of a core its main thread takes, over SECONDS (10 unless given), in LOADS loads of the
# page (3 unless given).
#
#   tools/measure_web_idle.sh [LOADS [SECONDS]]
set -euo pipefail
source "$(dirname "$0")/setup.sh"

"$VK_ROOT/web.sh" build
vk_install_packages "${VK_WEB_TEST_PACKAGES[@]}"
vk_install_npm
vk_npm_ci "$VK_ROOT/tests/web"
cd "$VK_ROOT/tests/web"
node measure_idle.mjs "$VK_ROOT/build/web" "${1:-3}" "${2:-10}"
