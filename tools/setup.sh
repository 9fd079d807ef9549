# Shared by run.sh, test.sh and bench.sh: installs the Debian packages that are missing, then
# configures and builds one tree under build/. Sourced, not run.

VK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building the game and the lab tool needs: the compilers, the font data that becomes the
# program's stroked fonts, FreeType to read the outline font at build time, libpng; cairo, which
# draws the lab's plots, found with pkg-config.
VK_BUILD_PACKAGES=(cmake ninja-build g++ hershey-fonts-data fonts-dejavu-core libfreetype-dev
  libpng-dev libsdl2-dev libcairo2-dev pkg-config)
# What building the web page needs besides (web.sh): Debian's emscripten, whose optimiser runs on
# node with Debian's acorn. Nothing is fetched at build time (emscripten's ports are not used).
VK_WEB_PACKAGES=(emscripten node-acorn nodejs)
# What the page's test needs besides (tests/web): Debian's Chromium, and npm for the pinned
# puppeteer-core that drives it (vk_install_npm).
VK_WEB_TEST_PACKAGES=(chromium)
# What making the release files needs besides (tools/release.sh): Debian's build flags and
# dpkg-shlibdeps, which finds the package's dependencies, and file, with which CPack finds the
# programs among the files.
VK_RELEASE_PACKAGES=(dpkg-dev file)
# What the tests and benchmarks need besides: the test libraries, the formatter, clang and its
# fuzzing runtime, an X server with no screen, a window manager and the tools that drive them
# and read the screen back for the tests of the real window, the checkers of the installed
# desktop entry, manual pages, software-centre metadata and Debian package, and Open MPI, with
# which the lab for MPI is built and run on a few processes.
VK_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev clang-format clang-14
  libclang-rt-14-dev xvfb xdotool openbox wmctrl xauth x11-utils imagemagick desktop-file-utils
  groff-base appstream lintian libopenmpi-dev openmpi-bin)

# Installs those of the given Debian packages that are not installed yet, with sudo when not root.
vk_install_packages() {
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "Not a Debian system: make sure these are installed: $*" >&2
    return 0
  fi
  local missing=() package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "These Debian packages are missing, and installing them needs root or sudo:" >&2
      echo "  apt-get install ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing Debian packages: ${missing[*]}"
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"
}

# Installs Debian's npm unless there is an npm already: a Node.js from elsewhere brings its own,
# and Debian's package would conflict with it.
vk_install_npm() {
  command -v npm >/dev/null 2>&1 || vk_install_packages npm
}

# vk_npm_ci DIR: installs DIR's node_modules exactly as its package-lock.json says (npm ci), unless
# the last such install there was of this same lock file.
vk_npm_ci() {
  local stamp=$1/node_modules/.installed-package-lock.json
  cmp -s "$1/package-lock.json" "$stamp" 2>/dev/null && return 0
  (cd "$1" && npm ci --no-audit --no-fund --loglevel=error) &&
    cp "$1/package-lock.json" "$stamp"
}

# vk_configure NAME [CMAKE OPTIONS...]: configures build/NAME.
vk_configure() {
  local name=$1
  shift
  cmake -S "$VK_ROOT" -B "$VK_ROOT/build/$name" -G Ninja "$@"
}

# vk_build NAME [CMAKE OPTIONS...]: configures and builds build/NAME.
vk_build() {
  vk_configure "$@"
  cmake --build "$VK_ROOT/build/$1" --parallel "$(nproc)"
}

# vk_ctest NAME: runs every test of build/NAME.
vk_ctest() {
  ctest --test-dir "$VK_ROOT/build/$1" --output-on-failure --parallel "$(nproc)"
}
