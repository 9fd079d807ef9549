#!/usr/bin/env bash
# Makes the README's pictures: builds the headless runner and the lab tool, plays each script of
# docs/screenshots with the runner and leaves the screenshots the scripts take in docs/images, and
# draws the plot of each .lab file there with the lab tool.
#
#   tools/screenshots.sh                         builds build/release's programs, writes
#                                                docs/images
#   tools/screenshots.sh RUNNER OUTPUT_DIR LAB   with those programs, into that folder (for the
#                                                tests)
#
# A script's "#? args" line gives the runner's options and the program's arguments, as in the
# scenario tests. A .lab file's "#? lab" line gives the lab's command, to which --plot NAME.png
# is added, NAME being the file's.
set -euo pipefail
source "$(dirname "$0")/setup.sh"

if [ $# -eq 3 ]; then
  runner=$(realpath "$1")
  images=$2
  lab=$(realpath "$3")
else
  vk_install_packages "${VK_BUILD_PACKAGES[@]}"
  cmake -S "$VK_ROOT" -B "$VK_ROOT/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build "$VK_ROOT/build/release" --parallel "$(nproc)" --target vorlen-kesh-headless \
    vorlen-kesh-lab
  runner=$VK_ROOT/build/release/shell/vorlen-kesh-headless
  lab=$VK_ROOT/build/release/tools/lab/vorlen-kesh-lab
  images=$VK_ROOT/docs/images
fi

mkdir -p "$images"
cd "$images"
for script in "$VK_ROOT"/docs/screenshots/*.script; do
  args=()
  while IFS= read -r line; do
    if [[ $line == "#? args "* ]]; then
      read -r -a more <<<"${line#\#? args }"
      args+=("${more[@]}")
    fi
  done <"$script"
  if ! "$runner" --script "$script" "${args[@]}" </dev/null >/dev/null; then
    echo "$(basename "$script"): the runner failed" >&2
    exit 1
  fi
  for shot in $(grep -oE '^shot [^ ]+' "$script" | cut -d' ' -f2); do
    [ -s "$shot" ] || { echo "$(basename "$script"): no $shot" >&2; exit 1; }
    echo "$(basename "$script"): $images/$shot"
  done
done
for plot in "$VK_ROOT"/docs/screenshots/*.lab; do
  args=()
  while IFS= read -r line; do
    if [[ $line == "#? lab "* ]]; then
      read -r -a more <<<"${line#\#? lab }"
      args+=("${more[@]}")
    fi
  done <"$plot"
  picture=$(basename "$plot" .lab).png
  if ! "$lab" "${args[@]}" --plot "$picture" </dev/null >/dev/null; then
    echo "$(basename "$plot"): the lab failed" >&2
    exit 1
  fi
  echo "$(basename "$plot"): $images/$picture"
done
