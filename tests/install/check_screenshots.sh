#!/usr/bin/env bash
# The README's pictures can be made again: tools/screenshots.sh plays every script of
# docs/screenshots with the runner given and draws every plot with the lab given, into an empty
# folder; each shot is a 640 x 480 PNG, each plot (lab_*.png) a PNG 960 wide.
#
#   check_screenshots.sh SCREENSHOTS_SH RUNNER LAB
set -uo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bash "$1" "$2" "$out" "$3" || { echo "FAIL: tools/screenshots.sh failed"; exit 1; }
failures=0
for shot in "$out"/*.png; do
  size=$(od -An -tu1 -j16 -N8 "$shot" | awk '{
    printf "%d %d\n", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }')
  if [[ $(basename "$shot") == lab_* ]]; then
    [[ $size == "960 "* ]] || { echo "FAIL: $(basename "$shot") is $size"; failures=$((failures + 1)); }
  else
    [ "$size" = "640 480" ] || { echo "FAIL: $(basename "$shot") is $size"; failures=$((failures + 1)); }
  fi
done
for plot in "${1%/tools/screenshots.sh}"/docs/screenshots/*.lab; do
  [ -s "$out/$(basename "$plot" .lab).png" ] ||
    { echo "FAIL: no picture of $(basename "$plot")"; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] && echo "Every picture of the README can be made again."
exit "$failures"
