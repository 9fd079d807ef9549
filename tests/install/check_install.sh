#!/usr/bin/env bash
# Installs the build tree into an empty prefix and checks what lands there: the two programs and
# nothing of the tests, the desktop entry (valid, and naming the program and icon installed),
# the icon's PNG files at their sizes, the software-centre metadata in its place, and manual pages
# that render without a warning and describe every option the program's --help names. The desktop
# entry, the icon and the metadata go by the project's reverse-DNS id.
#
#   check_install.sh CMAKE BUILD_DIR BINDIR DATADIR MANDIR APP_ID
set -uo pipefail
cmake=$1 build=$2 bindir=$3 datadir=$4 mandir=$5 id=$6
icon_sizes=(16 32 48 64 128 256)

source "$(dirname "${BASH_SOURCE[0]}")/../support/cases.sh"
for tool in desktop-file-validate groff; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "FAIL: $tool is not installed (tools/setup.sh lists its package)"; exit 1; }
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
if ! "$cmake" --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
  cat "$prefix.log"
  rm -f "$prefix.log"
  echo "FAIL: cmake --install failed"
  exit 1
fi
rm -f "$prefix.log"

case_start "Exactly these files, and nothing else"
expected=("$bindir/vorlen-kesh" "$bindir/vorlen-kesh-lab"
  "$datadir/applications/$id.desktop" "$datadir/metainfo/$id.metainfo.xml"
  "$mandir/man6/vorlen-kesh.6" "$mandir/man6/vorlen-kesh-lab.6")
for size in "${icon_sizes[@]}"; do
  expected+=("$datadir/icons/hicolor/${size}x${size}/apps/$id.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) ||
  fail "the installed files differ from the list (< missing, > not expected)"

case_start "The programs run from where they were installed"
for program in vorlen-kesh vorlen-kesh-lab; do
  [ -x "$prefix/$bindir/$program" ] || fail "$program is not executable"
done
version=$("$prefix/$bindir/vorlen-kesh" --version 2>&1)
[[ $version == "The Ultimate Vorlen Kesh "[0-9]* ]] || fail "vorlen-kesh --version says: $version"
"$prefix/$bindir/vorlen-kesh-lab" --help >/dev/null 2>&1 || fail "vorlen-kesh-lab --help failed"

case_start "The desktop entry"
entry=$prefix/$datadir/applications/$id.desktop
desktop-file-validate "$entry" >"$prefix/validate" 2>&1
if [ $? -ne 0 ] || [ -s "$prefix/validate" ]; then
  fail "desktop-file-validate: $(cat "$prefix/validate")"
fi
for line in "Name=The Ultimate Vorlen Kesh" "Exec=vorlen-kesh" "Icon=$id" "Terminal=false" \
  "Categories=Game;LogicGame;"; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks the line $line"
done
grep -q '^Comment=.' "$entry" || fail "the desktop entry has no Comment"

case_start "The icon at its sizes"
for size in "${icon_sizes[@]}"; do
  icon=$prefix/$datadir/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || continue
  # The PNG signature, then the IHDR chunk: width and height as 4-byte big-endian numbers.
  signature=$(od -An -tx1 -N8 "$icon" | tr -d ' \n')
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" | awk '{
    printf "%d %d\n", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }')
  [ "$signature" = 89504e470d0a1a0a ] || fail "$icon is not a PNG file"
  [ "$width x $height" = "$size x $size" ] || fail "$icon is $width x $height, not $size x $size"
done

case_start "The manual pages"
for page in vorlen-kesh vorlen-kesh-lab; do
  file=$prefix/$mandir/man6/$page.6
  [ -f "$file" ] || continue
  warnings=$(groff -man -Tutf8 -ww -z "$file" 2>&1)
  [ -z "$warnings" ] || fail "$page.6 renders with warnings: $warnings"
  groff -man -Tascii -P-cbou "$file" 2>/dev/null >"$prefix/$page.txt"
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" "SEE ALSO"; do
    grep -q "^$section" "$prefix/$page.txt" || fail "$page.6 has no $section section"
  done
done
# Every option and word the program's help names is described in its page.
help=$("$prefix/$bindir/vorlen-kesh" --help)
for word in $(grep -oE -- '--[a-z]+|\b[a-z]+off\b' <<<"$help" | sort -u) F11 F12; do
  grep -qF -- "$word" "$prefix/vorlen-kesh.txt" || fail "vorlen-kesh.6 does not describe $word"
done
for command in trace consistent compare optimal; do
  grep -q "^ *$command" "$prefix/vorlen-kesh-lab.txt" ||
    fail "vorlen-kesh-lab.6 does not describe $command"
done

cases_end
