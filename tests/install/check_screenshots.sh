#!/usr/bin/env bash
# The README's pictures can be made again: tools/screenshots.sh plays every script of
# docs/screenshots with the runner given, into an empty folder, and each shot is a 640 x 480 PNG.
#
#   check_screenshots.sh SCREENSHOTS_SH RUNNER
set -uo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bash "$1" "$2" "$out" || { echo "FAIL: tools/screenshots.sh failed"; exit 1; }
failures=0
for shot in "$out"/*.png; do
  size=$(od -An -tu1 -j16 -N8 "$shot" | awk '{
    printf "%d %d\n", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }')
  [ "$size" = "640 480" ] || { echo "FAIL: $(basename "$shot") is $size"; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] && echo "Every picture of the README can be made again."
exit "$failures"
