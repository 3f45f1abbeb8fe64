#!/usr/bin/env bash
# Builds the game for the browser and serves it on this machine.
#
#   scripts/web.sh                  build (libraries once, then the game) and serve on 127.0.0.1:8080
#   scripts/web.sh --port N         serve on port N instead
#   scripts/web.sh --build-only     build the site and stop
#
# The site lands in build-web/site/ (index.html and everything it loads); any static web server
# can host that folder as it is. The libraries the game links (SDL2 with SDL2_image, SDL2_ttf and
# SDL2_mixer, FreeType, libpng, libjpeg-turbo, zlib, SQLite) are built from Debian's source
# packages at the versions pinned below, once, into a cache outside the build tree
# ($BG_WEB_CACHE, default ~/.cache/backgammon-web) keyed by those versions and the compiler's.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
port=8080
build_only=0
usage() { sed -n '2,12s/^# \{0,1\}//p' "$0"; }
while (($#)); do
  case "$1" in
    --port)
      [[ $# -ge 2 && "$2" =~ ^[0-9]+$ && "$2" -ge 1 && "$2" -le 65535 ]] ||
        { echo "web.sh: --port takes a number from 1 to 65535" >&2; exit 2; }
      port=$2; shift ;;
    --port=*)
      port=${1#--port=}
      [[ "$port" =~ ^[0-9]+$ && "$port" -ge 1 && "$port" -le 65535 ]] ||
        { echo "web.sh: --port takes a number from 1 to 65535" >&2; exit 2; }
      ;;
    --build-only) build_only=1 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "web.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
  esac
  shift
done

"$repo/scripts/deps.sh" --web

# Emscripten's optimiser runs Node with the acorn module, which Debian keeps here; a node of
# another origin earlier on the PATH would not find it otherwise.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(nproc)

# ---- The libraries ----
# Debian 12's source packages, pinned: a new version is a new cache entry.
libs=(
  "zlib=1:1.2.13.dfsg-1"
  "libpng1.6=1.6.39-2+deb12u5"
  "libjpeg-turbo=1:2.1.5-2"
  "freetype=2.12.1+dfsg-5+deb12u4"
  "sqlite3=3.40.1-2+deb12u2"
  "libsdl2=2.26.5+dfsg-1"
  "libsdl2-image=2.6.3+dfsg-1"
  "libsdl2-ttf=2.20.1+dfsg-2"
  "libsdl2-mixer=2.6.2+dfsg-2"
)
# How they are built is part of the key too: changing a flag below means a rebuild.
lib_recipe_rev=1
lib_cflags="-O2"
emcc_version=$(emcc -dumpversion 2> /dev/null || emcc --version | head -1)
cache_root=${BG_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/backgammon-web}
key=$(printf '%s\n' "${libs[@]}" "$emcc_version" "$lib_cflags" "$lib_recipe_rev" | sha256sum | cut -c1-16)
prefix=$cache_root/libs-$key

fetch_sources() {
  local dir=$1
  mkdir -p "$dir"
  if ! apt-cache showsrc zlib > /dev/null 2>&1 || [[ -z "$(apt-cache showsrc zlib 2> /dev/null)" ]]; then
    if ((EUID == 0)); then
      echo "web.sh: adding Debian's source packages to apt (/etc/apt/sources.list.d/debian-src.sources)" >&2
      cat > /etc/apt/sources.list.d/debian-src.sources << 'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
      apt-get update
    else
      echo "web.sh: apt knows no source packages; add a deb-src entry for bookworm main, run" >&2
      echo "web.sh: 'sudo apt-get update', then run this command again." >&2
      exit 1
    fi
  fi
  (cd "$dir" && apt-get source --download-only "${libs[@]}")
}

unpack() { # unpack NAME_PREFIX: the original tarball of one source package into the work folder
  local tarball
  tarball=$(ls "$src"/"$1"_*.orig.tar.* | grep -v -e '\.asc$' -e 'orig-' | head -1)
  tar -xf "$tarball" -C "$work"
}

build_libs() {
  local src=$cache_root/src work
  work=$(mktemp -d "$cache_root/work.XXXXXX")
  trap "rm -rf '$work'" EXIT
  log=$work/build.log
  fetch_sources "$src"
  local stage=$work/prefix
  mkdir -p "$stage/lib" "$stage/include"
  local common=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS=$lib_cflags" "-DCMAKE_INSTALL_PREFIX=$stage"
    "-DCMAKE_PREFIX_PATH=$stage" "-DCMAKE_FIND_ROOT_PATH=$stage" -DBUILD_SHARED_LIBS=OFF -G Ninja)
  echo "web.sh: building the libraries into $prefix (once; the log is $log while it runs)" >&2
  # Each library's output goes to the log; a failure shows its end.
  step() { # step in DIR COMMAND...: runs COMMAND in DIR
    local dir=$2
    shift 2
    (cd "$dir" && "$@") >> "$log" 2>&1 ||
      { tail -40 "$log" >&2; echo "web.sh: building the libraries failed at: (in $dir) $*" >&2; exit 1; }
  }
  cmake_lib() { # cmake_lib FOLDER_GLOB CMAKE_OPTIONS...: configure, build and install one library
    local dir
    dir=$(echo "$work"/$1)
    shift
    step in "$dir" emcmake cmake -S . -B b "${common[@]}" "$@"
    step in "$dir" cmake --build b -j"$jobs"
    step in "$dir" cmake --install b
  }
  local zlib=("-DZLIB_LIBRARY=$stage/lib/libz.a" "-DZLIB_INCLUDE_DIR=$stage/include")

  # zlib's own CMake file wants Windows resources Debian's tarball leaves out: its few sources are
  # compiled directly instead.
  unpack zlib
  step in "$work"/zlib-* sh -c 'for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback \
    inffast inflate inftrees trees uncompr zutil; do emcc '"$lib_cflags"' -DHAVE_UNISTD_H -DHAVE_STDARG_H \
    -c $c.c -o $c.o || exit 1; done'
  step in "$work"/zlib-* sh -c "emar rcs '$stage/lib/libz.a' ./*.o && cp zlib.h zconf.h '$stage/include/'"
  unpack libpng1.6
  cmake_lib libpng-* -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF "${zlib[@]}"
  unpack libjpeg-turbo
  # Its size checks misread the web compiler's output (a size_t of 9 bytes): the answers are
  # given. Only the library is built (its tools are programs for a terminal), and put in place by
  # hand: its install rules resolve a relative library folder against the source tree.
  local jpeg
  jpeg=$(echo "$work"/libjpeg-turbo-*)
  step in "$jpeg" emcmake cmake -S . -B b "${common[@]}" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
  step in "$jpeg" cmake --build b -j"$jobs" --target jpeg-static
  step in "$jpeg" sh -c "cp b/libjpeg.a '$stage/lib/' && cp jpeglib.h jerror.h jmorecfg.h b/jconfig.h '$stage/include/'"
  unpack freetype
  cmake_lib freetype-* -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON \
    -DFT_REQUIRE_ZLIB=ON "${zlib[@]}"
  # SQLite's single-file form is generated from its tree by the host's tools (tclsh among them).
  unpack sqlite3
  mkdir -p "$(echo "$work"/sqlite3-*)/host"
  step in "$work"/sqlite3-*/host ../configure --disable-tcl
  step in "$work"/sqlite3-*/host make -j"$jobs" sqlite3.c
  step in "$work"/sqlite3-*/host emcc $lib_cflags -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c sqlite3.c -o sqlite3.o
  step in "$work"/sqlite3-*/host sh -c "emar rcs '$stage/lib/libsqlite3.a' sqlite3.o && cp sqlite3.h sqlite3ext.h '$stage/include/'"
  unpack libsdl2
  cmake_lib SDL2-* -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  local sdl=("-DSDL2_DIR=$stage/lib/cmake/SDL2")
  unpack libsdl2-image
  cmake_lib SDL2_image-* "${sdl[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF "-DPNG_PNG_INCLUDE_DIR=$stage/include" \
    "-DPNG_LIBRARY=$stage/lib/libpng16.a" "-DJPEG_INCLUDE_DIR=$stage/include" "-DJPEG_LIBRARY=$stage/lib/libjpeg.a" \
    "${zlib[@]}"
  unpack libsdl2-ttf
  cmake_lib SDL2_ttf-* "${sdl[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
    "-DFREETYPE_INCLUDE_DIRS=$stage/include/freetype2" "-DFREETYPE_LIBRARY=$stage/lib/libfreetype.a"
  unpack libsdl2-mixer
  cmake_lib SDL2_mixer-* "${sdl[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OGG=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVPACK=OFF

  rm -rf "$prefix"
  mv "$stage" "$prefix"
  rm -rf "$work"
  trap - EXIT
}

mkdir -p "$cache_root"
if [[ ! -f "$prefix/lib/libSDL2_mixer.a" || ! -f "$prefix/lib/libjpeg.a" || ! -f "$prefix/lib/libsqlite3.a" ]]; then
  start=$(date +%s)
  build_libs
  echo "web.sh: libraries built in $(($(date +%s) - start)) s" >&2
fi

# ---- The game ----
build=$repo/build-web
emcmake cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBG_WEB_PREFIX="$prefix" \
  -DBG_TESTS=OFF -DBG_BENCH=OFF > /dev/null
cmake --build "$build" -j"$jobs"
echo "web.sh: the site is in $build/site/" >&2

((build_only)) && exit 0
echo "web.sh: serving the game at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec /usr/bin/python3 "$repo/web/serve.py" --port "$port" "$build/site"
