#!/usr/bin/env bash
# Builds everything and runs every test: once as released, and once more under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
source "$(dirname "$0")/tools/setup.sh"

vk_install_packages "${VK_BUILD_PACKAGES[@]}" "${VK_TEST_PACKAGES[@]}"

echo "== Release build and tests"
vk_build release -DCMAKE_BUILD_TYPE=RelWithDebInfo
vk_ctest release

echo "== Sanitizer build and tests"
vk_build sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DVK_SANITIZE=ON \
  -DVK_BENCHMARKS=OFF
vk_ctest sanitize

echo "All tests passed."
