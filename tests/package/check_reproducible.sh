#!/usr/bin/env bash
# Two builds of the same sources give the same release files, byte for byte. The sources (the
# files git knows, as they are in the working tree) are copied into two folders of different
# names and depths, and tools/release.sh builds each, one after the other, with the same
# SOURCE_DATE_EPOCH (the last commit's) but a different umask, time zone and locale. When the
# packages differ, the files inside them that differ are listed with their hashes.
#
# With --in-place, the first build is made in SOURCE_DIR itself, not in a copy: its build/package
# and dist/, whose release files ./test.sh goes on to check. Only the second copy is built from
# scratch. Files in SOURCE_DIR/dist that the second build does not make (an earlier version's)
# are left out of the comparison.
#
#   check_reproducible.sh [--in-place] SOURCE_DIR
set -uo pipefail
in_place=false
if [ "${1:-}" = --in-place ]; then
  in_place=true
  shift
fi
src=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct) ||
  { echo "FAIL: $src is not a git checkout"; exit 1; }
export SOURCE_DATE_EPOCH

copies=("$work/one" "$work/second/build-of-the-same-sources")
# The second time zone is 14 hours ahead of UTC, written the POSIX way, which needs no tzdata.
settings=("umask 022; export TZ=UTC LC_ALL=C.UTF-8" "umask 002; export TZ=KIR-14 LC_ALL=C")
# The builds from `copied` on are of copies made here; with --in-place the first is not.
copied=0
if $in_place; then
  copies[0]=$src
  copied=1
fi
for i in 0 1; do
  copy=${copies[$i]}
  if [ "$i" -ge "$copied" ]; then
    mkdir -p "$copy"
    (cd "$src" && git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' file; do if [ -e "$file" ]; then printf '%s\0' "$file"; fi; done |
      tar --null -T - -cf -) | tar -xf - -C "$copy" ||
      { echo "FAIL: the sources could not be copied"; exit 1; }
  fi
  echo "== Build $((i + 1)) in $copy"
  if ! (eval "${settings[$i]}" && "$copy/tools/release.sh") >"$work/build$i.log" 2>&1; then
    tail -n 30 "$work/build$i.log"
    echo "FAIL: tools/release.sh failed in $copy"
    exit 1
  fi
done

failures=0
package=$(cd "${copies[1]}/dist" 2>/dev/null && find . -maxdepth 1 -name '*.deb' -printf '%f\n')
[ -n "$package" ] || { echo "FAIL: the second build made no package"; exit 1; }
# No path of a copy's build in what was packed (the programs are built with -ffile-prefix-map).
# The checkout's own folder is not looked for: a caller's folder may have a name too short.
for copy in $(seq "$copied" 1); do
  mkdir -p "$work/files$copy"
  if ! dpkg-deb -x "${copies[$copy]}/dist/$package" "$work/files$copy"; then
    echo "FAIL: build $((copy + 1)) made no $package"
    failures=$((failures + 1))
  elif grep -rlF "${copies[$copy]}" "$work/files$copy"; then
    echo "FAIL: these files of build $((copy + 1)) name its folder ${copies[$copy]}"
    failures=$((failures + 1))
  fi
done

# Every release file of the second build, against the same file of the first.
for file in $(cd "${copies[1]}/dist" && find . -type f | sort); do
  one=${copies[0]}/dist/$file two=${copies[1]}/dist/$file
  if [ ! -e "$one" ]; then
    failures=$((failures + 1))
    echo "FAIL: ${file#./} was made by the second build only"
    continue
  fi
  if cmp -s "$one" "$two"; then
    echo "same: ${file#./} $(sha256sum "$one" | cut -c1-16)"
    continue
  fi
  failures=$((failures + 1))
  echo "FAIL: ${file#./} differs between the two builds"
  if [[ $file == *.deb ]]; then
    # What differs inside: each member's control fields and each file's hash and mode.
    for copy in 0 1; do
      deb=${copies[$copy]}/dist/$file out=$work/unpacked$copy
      mkdir -p "$out"
      dpkg-deb -R "$deb" "$out"
      (cd "$out" && find . -type f -exec sha256sum {} + | sort -k2) >"$work/hashes$copy"
      dpkg-deb --fsys-tarfile "$deb" | tar -tvf - >"$work/listing$copy"
      ar tv "$deb" >>"$work/listing$copy"
    done
    diff "$work/hashes0" "$work/hashes1"
    diff "$work/listing0" "$work/listing1"
  fi
done
$in_place || diff <(cd "${copies[0]}/dist" && find . -type f | sort) \
  <(cd "${copies[1]}/dist" && find . -type f | sort) >/dev/null ||
  { echo "FAIL: the two builds made different release files"; failures=$((failures + 1)); }

if [ "$failures" -gt 0 ]; then
  exit 1
fi
echo "The two builds gave the same release files."
