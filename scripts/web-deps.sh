#!/usr/bin/env bash
# Builds the game's third-party libraries for WebAssembly from Debian's source packages:
# SDL2, SDL2_image (its built-in PNG and JPEG readers), SDL2_mixer (WAVE and Ogg Vorbis through its
# built-in stb_vorbis) and OpenSSL's libcrypto. Nothing is downloaded from anywhere but the
# Debian archive: emscripten's own "ports" are never used.
#
# Usage: scripts/web-deps.sh BUILD_WEB_DIR
# Sources land in BUILD_WEB_DIR/deps/src, the libraries in BUILD_WEB_DIR/deps/prefix; each
# library is built once (a stamp file marks it) and skipped on the next call.
set -euo pipefail
web=${1:?usage: web-deps.sh BUILD_WEB_DIR}
mkdir -p "$web"
web=$(cd "$web" && pwd)
deps="$web/deps"
src="$deps/src"
prefix="$deps/prefix"
jobs=${SABLECREST_WEB_JOBS:-$(nproc)}
mkdir -p "$src" "$prefix" "$deps/build"

log() { echo "web-deps: $*"; }

# apt-get source needs a deb-src entry. Debian 12 ships only the binary one
# (/etc/apt/sources.list.d/debian.sources, or the older sources.list): a source copy of each
# entry is added beside it once.
ensure_deb_src() {
  if apt-get source --download-only --print-uris libsdl2 >/dev/null 2>&1; then
    return
  fi
  local sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  local deb822=/etc/apt/sources.list.d/debian.sources
  if [[ -f $deb822 ]]; then
    log "adding a deb-src entry beside $deb822"
    sed 's/^Types: deb$/Types: deb-src/' "$deb822" |
      $sudo tee /etc/apt/sources.list.d/sablecrest-deb-src.sources >/dev/null
  elif [[ -f /etc/apt/sources.list ]]; then
    log "adding deb-src entries beside /etc/apt/sources.list"
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list |
      $sudo tee /etc/apt/sources.list.d/sablecrest-deb-src.list >/dev/null
  else
    echo "web-deps: no apt source entry to copy as deb-src" >&2
    return 1
  fi
  $sudo apt-get update -qq
}

# fetch PACKAGE: unpacks Debian's source package into $src/PACKAGE (once).
fetch() {
  local package=$1
  [[ -f "$src/$package.stamp" ]] && return
  local work="$src/$package.work"
  rm -rf "$work" "$src/$package"
  mkdir -p "$work"
  (cd "$work" && apt-get source -qq --download-only "$package" >/dev/null 2>&1) || {
    echo "web-deps: apt-get source $package failed" >&2
    return 1
  }
  (cd "$work" && dpkg-source --no-check -x ./*.dsc unpacked >/dev/null)
  mv "$work/unpacked" "$src/$package"
  rm -rf "$work"
  touch "$src/$package.stamp"
}

# cmake_lib NAME SOURCE_DIR CMAKE_ARGS...: builds and installs a CMake library into $prefix.
cmake_lib() {
  local name=$1 dir=$2
  shift 2
  [[ -f "$prefix/$name.stamp" ]] && return
  log "building $name"
  local build="$deps/build/$name"
  rm -rf "$build"
  # The toolchain file confines find calls to its sysroot: the prefix is named as a root too.
  emcmake cmake -S "$dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 &&
    cmake --build "$build" --parallel "$jobs" >>"$build.log" 2>&1 &&
    cmake --install "$build" >>"$build.log" 2>&1 || {
    echo "web-deps: building $name failed; its log: $build.log" >&2
    tail -20 "$build.log" >&2
    return 1
  }
  touch "$prefix/$name.stamp"
}

openssl_lib() {
  [[ -f "$prefix/libcrypto.stamp" ]] && return
  log "building OpenSSL's libcrypto"
  local build="$deps/build/openssl"
  rm -rf "$build"
  cp -a "$src/openssl" "$build"
  (
    cd "$build"
    emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine \
      no-tests no-ui-console no-sock no-afalgeng --prefix="$prefix" \
      --libdir=lib &&
      emmake make -j"$jobs" CROSS_COMPILE= build_generated libcrypto.a &&
      mkdir -p "$prefix/lib" "$prefix/include" &&
      cp libcrypto.a "$prefix/lib/" &&
      cp -r include/openssl "$prefix/include/"
  ) >"$build.log" 2>&1 || {
    echo "web-deps: building OpenSSL failed; its log: $build.log" >&2
    tail -20 "$build.log" >&2
    return 1
  }
  touch "$prefix/libcrypto.stamp"
}

# Debian's header-only libraries are used as they are, from the prefix's include folder (the
# toolchain keeps /usr/include out of the browser build).
mkdir -p "$prefix/include"
for header in rapidjson CLI fast_float fmt; do
  if [[ ! -d /usr/include/$header ]]; then
    echo "web-deps: /usr/include/$header is missing (scripts/setup.sh installs it)" >&2
    exit 1
  fi
  ln -sfn "/usr/include/$header" "$prefix/include/$header"
done

ensure_deb_src
for package in libsdl2 libsdl2-image libsdl2-mixer openssl; do
  fetch "$package"
done

cmake_lib sdl2 "$src/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
# SDL2_image and SDL2_mixer need SDL2 installed first; they build side by side, as does
# OpenSSL.
cmake_lib sdl2_image "$src/libsdl2-image" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_PNG=ON &
image=$!
cmake_lib sdl2_mixer "$src/libsdl2-mixer" -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_WAVE=ON &
mixer=$!
openssl_lib &
crypto=$!
status=0
for pid in $image $mixer $crypto; do
  wait "$pid" || status=1
done
exit "$status"
