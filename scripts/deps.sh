#!/usr/bin/env bash
# Makes sure the Debian packages this project needs are installed.
#
#   scripts/deps.sh            what building and running the game needs
#   scripts/deps.sh --test     plus what the test suite needs (an X server for the window tests)
#   scripts/deps.sh --bench    plus what the benchmarks need (Mesa's GL drivers under Xvfb)
#   scripts/deps.sh --fuzz     plus what the fuzz targets need (clang and its libFuzzer)
#   scripts/deps.sh --package  plus what `cpack -G DEB` needs to compute the package's dependencies
#   scripts/deps.sh --web      plus what the browser build needs (Emscripten; scripts/web.sh)
#   scripts/deps.sh --web-test plus what the browser tests need (headless Chromium and WebDriver)
#
# Silent when nothing is missing. As root it installs what is missing with apt-get; otherwise it
# prints the exact command to run and exits with status 1.
set -euo pipefail

build_packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpng-dev libjpeg-dev libcurl4-openssl-dev libsqlite3-dev
  libcli11-dev libgtest-dev libgmock-dev libcpp-httplib-dev libplist-dev libfontconfig-dev
  fonts-dejavu-core xdg-utils
)
# xvfb-run needs xauth to hand the X server's cookie to the program it starts; the window test
# clicks through the menus with xdotool and reads the window's icon with xprop (x11-utils); the
# install tests validate the desktop entry and the metainfo with desktop-file-utils and appstream,
# and build the Debian package (dpkg-dev, file) for lintian and devscripts' hardening-check to
# judge; the font test draws with a font other than DejaVu (Liberation 2); a standard JSON parser
# (nlohmann-json3-dev) reads what the game's JSON writer writes.
test_packages=(xvfb xauth xdotool x11-utils desktop-file-utils appstream dpkg-dev file lintian devscripts fonts-liberation2
  nlohmann-json3-dev)
# SDL's accelerated renderer under Xvfb is OpenGL on Mesa's software rasteriser (llvmpipe).
# GNU Backgammon referees the strong player's records (bench/strong/judge.sh); python3 reads its
# reports beside the game's own (bench/review/gnubg_review.sh, bench/rules).
bench_packages=(xvfb xauth libgl1-mesa-dri gnubg python3)
fuzz_packages=(clang libclang-rt-dev)
# cpack's Debian generator finds the binaries with file(1) and their libraries' packages with
# dpkg-shlibdeps.
package_packages=(dpkg-dev file)
# The browser build: Emscripten (its optimiser needs Node's acorn module), and tclsh, which
# generates SQLite's single-file source from Debian's source package. The browser tests drive
# Debian's Chromium through WebDriver.
web_packages=(emscripten node-acorn nodejs tcl)
web_test_packages=(chromium chromium-driver python3-selenium)

usage() {
  sed -n '2,13s/^# \{0,1\}//p' "$0"
}

wanted=("${build_packages[@]}")
for arg in "$@"; do
  case "$arg" in
    --test) wanted+=("${test_packages[@]}") ;;
    --bench) wanted+=("${bench_packages[@]}") ;;
    --fuzz) wanted+=("${fuzz_packages[@]}") ;;
    --package) wanted+=("${package_packages[@]}") ;;
    --web) wanted+=("${web_packages[@]}") ;;
    --web-test) wanted+=("${web_packages[@]}" "${web_test_packages[@]}") ;;
    -h | --help) usage; exit 0 ;;
    *) echo "deps.sh: unknown option '$arg' (try --help)" >&2; exit 2 ;;
  esac
done

if ! command -v dpkg-query > /dev/null 2>&1; then
  echo "deps.sh: dpkg-query not found; this script expects Debian 12 (or a derivative)." >&2
  echo "deps.sh: the packages needed are: ${wanted[*]}" >&2
  exit 1
fi

missing=()
declare -A seen=()
for pkg in "${wanted[@]}"; do
  [[ -n "${seen[$pkg]:-}" ]] && continue
  seen[$pkg]=1
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2> /dev/null || true)
  [[ "$status" == installed ]] || missing+=("$pkg")
done

((${#missing[@]} == 0)) && exit 0

if ((EUID == 0)); then
  echo "deps.sh: installing missing Debian packages: ${missing[*]}" >&2
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
else
  {
    echo "deps.sh: these Debian packages are missing: ${missing[*]}"
    echo "deps.sh: install them with:"
    echo
    echo "    sudo apt-get install ${missing[*]}"
    echo
    echo "deps.sh: then run this command again."
  } >&2
  exit 1
fi
