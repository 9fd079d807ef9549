#!/usr/bin/env bash
# Makes the release files in dist/: the Debian package vorlen-kesh_VERSION_ARCH.deb, the
# screenshots its software-centre metadata names (dist/screenshots/VERSION/, to be published
# with the release at the metadata's URLs), and the web build's tarball
# vorlen-kesh-web-VERSION.tar.gz when there is a web build (web.sh).
#
# The same sources give the same bytes wherever and whenever they are built: every time in the
# files is that of the last commit (SOURCE_DATE_EPOCH, taken from git unless it is set), the
# programs hold no path of the build, and the files get the same modes whatever the umask. The
# build is build/package: the release configuration with Debian's hardening flags, without the
# tests and benchmarks, the programs in games/ as Debian's section games asks.
#
#   tools/release.sh
set -euo pipefail
source "$(dirname "$0")/setup.sh"

vk_install_packages "${VK_BUILD_PACKAGES[@]}" "${VK_RELEASE_PACKAGES[@]}"
# The modes of what is written, the package's own parts among them, are not the caller's to set.
umask 022

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if ! SOURCE_DATE_EPOCH=$(git -C "$VK_ROOT" log -1 --format=%ct 2>/dev/null); then
    echo "release.sh: not a git checkout: give the time of the sources as SOURCE_DATE_EPOCH" >&2
    exit 1
  fi
  if [ -n "$(git -C "$VK_ROOT" status --porcelain --untracked-files=no)" ]; then
    echo "release.sh: note: the sources have changes that are not committed"
  fi
fi
export SOURCE_DATE_EPOCH

# Debian's build flags (hardening included), as a Debian package of the game would be built.
flags() { (cd "$VK_ROOT" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
build=$VK_ROOT/build/package
vk_build package -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_TESTS=OFF -DVK_BENCHMARKS=OFF \
  -DVK_REPRODUCIBLE=ON -DCMAKE_INSTALL_BINDIR=games \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=vorlen-kesh_${version}_$(dpkg --print-architecture).deb

dist=$VK_ROOT/dist
mkdir -p "$dist"
rm -f "$build/$deb"
(cd "$build" && cpack -G DEB >/dev/null)
mv "$build/$deb" "$dist/$deb"
echo "$dist/$deb"

mkdir -p "$dist/screenshots/$version"
cp "$VK_ROOT"/docs/images/*.png "$dist/screenshots/$version/"
echo "$dist/screenshots/$version/"

# The web build: the static page, in a folder of the tarball's name, with the same times, owner
# and order of files from every build.
web=vorlen-kesh-web-$version
if [ -x "$VK_ROOT/web.sh" ]; then
  "$VK_ROOT/web.sh" build
  rm -rf "$VK_ROOT/build/$web"
  mkdir -p "$VK_ROOT/build/$web"
  cp "$VK_ROOT"/build/web/index.html "$VK_ROOT"/build/web/*.js "$VK_ROOT"/build/web/*.wasm \
    "$VK_ROOT"/build/web/*.png "$VK_ROOT/build/$web/"
  tar -C "$VK_ROOT/build" --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 \
    --numeric-owner --mode=u=rwX,go=rX --format=gnu -cf - "$web" | gzip -9n >"$dist/$web.tar.gz"
  echo "$dist/$web.tar.gz"
else
  echo "No web build (web.sh), so no $web.tar.gz."
fi
