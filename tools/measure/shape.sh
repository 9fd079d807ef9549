#!/usr/bin/env bash
# The shape of the code, for comparing two versions of it: the files and lines of each folder, the
# largest functions, the mutable variables at namespace scope that the built libraries define,
# and the edges between the layers.
#
# tools/measure/shape.sh [SOURCE_TREE [BUILD_TREE]]
#   SOURCE_TREE: the sources (default: this checkout); BUILD_TREE: a release build of them
#   (default: SOURCE_TREE/build/release), for the variables. Needs universal-ctags for the
#   functions and binutils' objdump for the variables.
set -euo pipefail
# The lists are cut with sed, which reads to the end, not head: under pipefail a writer that head
# left behind would end the script with SIGPIPE's status.
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
build=${2:-$root/build/release}
folders=(engine platform mouse music screens modes shell tools/lab)

echo "== Files and lines (.h and .cpp)"
for folder in "${folders[@]}"; do
  [ -d "$root/$folder" ] || continue
  find "$root/$folder" \( -name '*.h' -o -name '*.cpp' \) -print0 |
    xargs -0 cat | wc -l | xargs printf '%-12s %4d files %6d lines\n' "$folder" \
    "$(find "$root/$folder" \( -name '*.h' -o -name '*.cpp' \) | wc -l)"
done

echo "== The 8 largest files"
(cd "$root" && find "${folders[@]}" \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null |
  xargs -0 wc -l | grep -v ' total$' | sort -rn | sed -n 1,8p)

echo "== The 12 largest functions (lines, from the signature to the closing brace)"
if command -v ctags >/dev/null 2>&1; then
  (cd "$root" && ctags --output-format=u-ctags --fields=+ne --kinds-C++=f -f - -R \
    --languages=C++ "${folders[@]}" 2>/dev/null) |
    awk -F'\t' '{ line = 0; end = 0
      for (i = 4; i <= NF; i++) { if ($i ~ /^line:/) line = substr($i, 6); if ($i ~ /^end:/) end = substr($i, 5) }
      if (end > 0) printf "%5d  %s  %s:%d\n", end - line + 1, $1, $2, line }' |
    sort -rn | sed -n 1,12p
else
  echo "(universal-ctags is not installed)"
fi

echo "== Mutable variables at namespace scope or static in functions, by folder (objdump: the libraries'"
echo "   objects in .data and .bss, not in .data.rel.ro; a const object made at start-up counts too)"
if [ -d "$build" ]; then
  total=0
  for folder in engine platform mouse music screens modes shell; do
    [ -d "$build/$folder" ] || continue
    # The hosts' own folders under platform/ count with it.
    names=$(find "$build/$folder" -name '*.a' -not -path '*/layers/*' -print0 |
      xargs -0 -r objdump -t -C 2>/dev/null |
      awk '$3 == "O" && ($4 ~ /^\.(data|bss)(\.|$)/) && $4 !~ /^\.data\.rel\.ro/ {
        $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' |
      grep -v -e 'guard variable' -e '__ioinit' -e '^_' -e 'DW\.ref' | sort -u || true)
    count=$(printf '%s' "$names" | grep -c . || true)
    total=$((total + count))
    printf '%-10s %3d  %s\n' "$folder" "$count" \
      "$(printf '%s' "$names" | sed 's/(anonymous namespace):://; s/(.*)::/()::/' | tr '\n' ' ' |
        cut -c 1-600)"
  done
  echo "total      $total"
else
  echo "(no build at $build)"
fi

echo "== Layer edges (tools/check_layers.cmake of this checkout, run on SOURCE_TREE)"
cmake -DROOT="$root" -P "$(dirname "$0")/../check_layers.cmake" 2>&1 |
  grep -E 'edges|->|may not use|crosses|cross the layers' | sed 's/^CMake Error at [^:]*:[0-9]* (message)://' |
  sed -n 1,60p
