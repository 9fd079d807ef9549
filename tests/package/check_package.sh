#!/usr/bin/env bash
# Checks the Debian package that tools/release.sh made: its fields and computed dependencies,
# lintian (no error), its files unpacked into a scratch root (the programs run there with
# --version; the software-centre metadata and the desktop entry validate and go by one id with
# the icons), the one version everywhere it appears, and, as root, an install with apt and a
# removal that leaves nothing behind.
#
#   check_package.sh SOURCE_DIR DIST_DIR
set -uo pipefail
src=$1 dist=$2

source "$(dirname "${BASH_SOURCE[0]}")/../support/cases.sh"
for tool in dpkg-deb lintian appstreamcli desktop-file-validate; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "FAIL: $tool is not installed (tools/setup.sh lists its package)"; exit 1; }
done

version=$(sed -n 's/^project(VorlenKesh VERSION \([^ ]*\) .*/\1/p' "$src/CMakeLists.txt")
id=$(sed -n 's/^set(VK_APP_ID \(.*\))$/\1/p' "$src/CMakeLists.txt")
[ -n "$version" ] && [ -n "$id" ] || { echo "FAIL: no version or id in CMakeLists.txt"; exit 1; }
deb=$(realpath "$dist")/vorlen-kesh_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "FAIL: there is no $deb"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case_start "The package's fields"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vorlen-kesh ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
# Computed from the programs' libraries: at least the window's SDL, the lab's cairo and the C++
# library.
depends=$(field Depends)
for library in libsdl2-2.0-0 libpng16-16 libcairo2 libstdc++6 libc6; do
  [[ $depends == *"$library "* ]] || fail "Depends lacks $library: $depends"
done
description=$(field Description)
[ "$(wc -l <<<"$description")" -ge 5 ] || fail "the description is too short: $description"

case_start "lintian"
lintian --fail-on error --pedantic "$deb" 2>&1 | grep -v '^running with root privileges' |
  tee "$work/lintian"
[ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian reports errors"

case_start "Unpacked into a scratch root"
root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x failed"; exit 1; }
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^/$' >"$work/files"
expected=(/usr/games/vorlen-kesh /usr/games/vorlen-kesh-lab
  "/usr/share/applications/$id.desktop" "/usr/share/metainfo/$id.metainfo.xml"
  /usr/share/man/man6/vorlen-kesh.6.gz /usr/share/man/man6/vorlen-kesh-lab.6.gz
  /usr/share/doc/vorlen-kesh/copyright /usr/share/doc/vorlen-kesh/changelog.gz)
for size in 16 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . ! -type d | sed 's|^\.||' | sort) ||
  fail "the package's files differ from the list (< missing, > not expected)"
game=$("$root/usr/games/vorlen-kesh" --version 2>&1)
lab=$("$root/usr/games/vorlen-kesh-lab" --version 2>&1)
[ "$game" = "The Ultimate Vorlen Kesh $version" ] || fail "vorlen-kesh --version says: $game"
[ "$lab" = "vorlen-kesh-lab (The Ultimate Vorlen Kesh) $version" ] ||
  fail "vorlen-kesh-lab --version says: $lab"
# The fonts' notices travel with the programs that hold the fonts.
grep -qF "Dr. A. V. Hershey" "$root/usr/share/doc/vorlen-kesh/copyright" &&
  grep -qF "Bitstream Vera is a trademark" "$root/usr/share/doc/vorlen-kesh/copyright" ||
  fail "the copyright file lacks the fonts' notices"
# Machine-readable, with the project's own licence for everything the package holds.
copyright=$root/usr/share/doc/vorlen-kesh/copyright
head -n 1 "$copyright" | grep -qxF 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' &&
  grep -qxF 'License: Expat' "$copyright" && grep -qF 'Permission is hereby granted' "$copyright" ||
  fail "the copyright file is not machine-readable with the MIT licence"
grep -qF '<project_license>MIT</project_license>' "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no project licence"

case_start "The software-centre metadata and the desktop entry"
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
entry=$root/usr/share/applications/$id.desktop
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/appstream")"
grep -E '^[EWIP]: ' "$work/appstream" && fail "appstreamcli has remarks on the metainfo"
appstreamcli validate-tree --no-net "$root" >"$work/tree" 2>&1 ||
  fail "appstreamcli validate-tree: $(cat "$work/tree")"
desktop-file-validate "$entry" >"$work/desktop" 2>&1
if [ $? -ne 0 ] || [ -s "$work/desktop" ]; then
  fail "desktop-file-validate: $(cat "$work/desktop")"
fi
grep -qF "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"
grep -qxF "Icon=$id" "$entry" || fail "the desktop entry's icon is not $id"
grep -q "<content_rating type=\"oars-1\.1\"" "$metainfo" || fail "the metainfo has no content rating"
[ "$(grep -c '<screenshot[ >]' "$metainfo")" -eq "$(ls "$src"/docs/images/*.png | wc -l)" ] ||
  fail "the metainfo does not show every picture of the README"

case_start "One version everywhere"
# Each place, the version it gives: all must be the project's.
{
  echo "package $(field Version)"
  echo "vorlen-kesh ${game##* }"
  echo "vorlen-kesh-lab ${lab##* }"
  for page in vorlen-kesh vorlen-kesh-lab; do
    echo "$page.6 $(zcat "$root/usr/share/man/man6/$page.6.gz" | sed -n '1s/.* \([^ ]*\)" "Games"$/\1/p')"
  done
  echo "desktop-entry $(sed -n 's/^X-VorlenKesh-Version=//p' "$entry")"
  echo "metainfo $(grep -m1 -o '<release version="[^"]*"' "$metainfo" | cut -d'"' -f2)"
  echo "changelog $(zcat "$root/usr/share/doc/vorlen-kesh/changelog.gz" | sed -n '1s/^vorlen-kesh (\([^)]*\)).*/\1/p')"
  echo "NEWS.md $(grep -m1 -o '^## [^ ]*' "$src/NEWS.md" | cut -c4-)"
  web=$dist/vorlen-kesh-web-$version.tar.gz
  if [ -f "$web" ]; then
    tar -xzf "$web" -C "$work" || fail "the web tarball does not unpack"
    grep -qF "$version" "$work/vorlen-kesh-web-$version/index.html" && echo "web $version" ||
      echo "web (not in index.html)"
  fi
} >"$work/versions"
cat "$work/versions"
awk -v v="$version" '$2 != v' "$work/versions" | grep . && fail "not every place gives $version"
# The release's date is the same in NEWS.md, the metainfo and the manual pages.
date=$(sed -n "s/^## $version (\(.*\))$/\1/p" "$src/NEWS.md")
grep -qF "<release version=\"$version\" date=\"$date\"" "$metainfo" ||
  fail "the metainfo's release is not dated $date (NEWS.md)"
zcat "$root/usr/share/man/man6/vorlen-kesh.6.gz" | sed -n 1p | grep -qF "\"$date\"" ||
  fail "the manual page is not dated $date"

case_start "Installed with apt, removed again"
if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null 2>&1; then
  echo "SKIP: installing with apt needs root"
elif dpkg-query -W -f='${db:Status-Abbrev}' vorlen-kesh 2>/dev/null | grep -q '^i'; then
  echo "SKIP: vorlen-kesh is installed on this machine already"
else
  dpkg-query -W -f='${Package}\n' | sort >"$work/before"
  if ! DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb" \
    >"$work/apt" 2>&1; then
    cat "$work/apt"
    fail "apt-get install failed"
  else
    # A user's PATH on Debian (/etc/profile) has the games; root's has not.
    installed=$(PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games &&
      command -v vorlen-kesh)
    [ "$installed" = /usr/games/vorlen-kesh ] ||
      fail "vorlen-kesh is not found on a user's PATH: $installed"
    [ "$(/usr/games/vorlen-kesh --version 2>&1)" = "The Ultimate Vorlen Kesh $version" ] ||
      fail "the installed vorlen-kesh --version says: $(/usr/games/vorlen-kesh --version 2>&1)"
    for file in "${expected[@]}"; do
      [ -f "$file" ] || fail "$file is not installed"
    done
  fi
  DEBIAN_FRONTEND=noninteractive apt-get remove -y vorlen-kesh >"$work/apt" 2>&1 ||
    { cat "$work/apt"; fail "apt-get remove failed"; }
  # Dependencies that the install brought go again.
  dpkg-query -W -f='${Package}\n' | sort >"$work/after"
  brought=$(comm -13 "$work/before" "$work/after")
  if [ -n "$brought" ]; then
    echo "Purging what the install brought: $brought"
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get purge -y $brought >"$work/apt" 2>&1 ||
      { cat "$work/apt"; fail "apt-get purge of the dependencies failed"; }
  fi
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' vorlen-kesh 2>/dev/null)
  [ -z "$status" ] || [ "$status" = "un " ] || fail "after apt-get remove, vorlen-kesh is '$status'"
  while read -r path; do
    [ -e "$path" ] && [ ! -d "$path" ] && fail "$path is left behind"
    # A folder of the package's own, not of another package such as base-files' /usr/games.
    if [ -d "$path" ] && [ -z "$(ls -A "$path")" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
      fail "the empty folder $path is left behind"
    fi
  done <"$work/files"
fi

cases_end
