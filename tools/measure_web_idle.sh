#!/usr/bin/env bash
# The page's idle at the main menu (tests/web/measure_idle.mjs): how often it wakes a second, and
# the share of a core its main thread takes, over 10 s, in LOADS loads of the page (3 unless
# given).
#
#   tools/measure_web_idle.sh [LOADS]
set -euo pipefail
source "$(dirname "$0")/setup.sh"

"$VK_ROOT/web.sh" build
vk_install_packages "${VK_WEB_TEST_PACKAGES[@]}"
vk_install_npm
cd "$VK_ROOT/tests/web"
npm ci --no-audit --no-fund --loglevel=error
node measure_idle.mjs "$VK_ROOT/build/web" "${1:-3}"
