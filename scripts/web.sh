#!/usr/bin/env bash
# Builds the game for the browser into build-web/site/ (or $SABLECREST_WEB_DIR/site): the
# libraries from Debian's sources (scripts/web-deps.sh, once), the same CMake targets as the
# desktop game compiled by emscripten, the game's data (the desktop build's generated res/)
# packed by emscripten's file packager, and our page from web/.
#
#   scripts/web.sh            # builds; prints the site folder
# Serve the site folder over HTTP (./run.sh --web does, with the ranking server beside it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web=${SABLECREST_WEB_DIR:-$root/build-web}
native=${SABLECREST_BUILD_DIR:-$root/build}
jobs=${SABLECREST_WEB_JOBS:-$(nproc)}
mkdir -p "$web"
web=$(cd "$web" && pwd)

"$root/scripts/setup.sh"
# emscripten's JavaScript tools need Debian's node modules (acorn), which a Node.js from
# elsewhere does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
for tool in emcmake emcc; do
  command -v "$tool" >/dev/null || { echo "web: $tool is missing (Debian's emscripten)" >&2; exit 1; }
done
# The data is what the desktop build generates (images, sounds, compiled master data).
"$root/scripts/build.sh" >/dev/null
SABLECREST_WEB_JOBS=$jobs "$root/scripts/web-deps.sh" "$web"

game="$web/game"
if [[ ! -f "$game/CMakeCache.txt" ]]; then
  emcmake cmake -S "$root" -B "$game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSABLECREST_WEB_PREFIX="$web/deps/prefix" >"$web/game-configure.log" 2>&1 || {
    cat "$web/game-configure.log" >&2
    exit 1
  }
fi
cmake --build "$game" --parallel "$jobs" --target sablecrest sablecrest-frame-bench

site="$web/site"
mkdir -p "$site"
cp "$game/main/sablecrest.js" "$game/main/sablecrest.wasm" "$site/"
# The data: the desktop build's res/, with the music and the effects as Ogg Vorbis instead of
# WAVE (the game plays x.ogg in place of x.wav). The music at quality 1 is about a tenth of its
# WAVE bytes, the effects about a quarter. Encoded once per change.
staged="$web/res"
rm -rf "$staged"
cp -al "$native/res" "$staged"
encode_ogg() { # folder quality
  mkdir -p "$web/ogg/$1"
  for wav in "$native/res/$1"/*.wav; do
    ogg="$web/ogg/$1/$(basename "${wav%.wav}").ogg"
    if [[ ! -f $ogg || $wav -nt $ogg ]]; then
      oggenc -Q -q "$2" -o "$ogg.tmp" "$wav" && mv "$ogg.tmp" "$ogg"
    fi
    rm "$staged/$1/$(basename "$wav")"
    cp "$ogg" "$staged/$1/"
  done
}
encode_ogg bgm 1
encode_ogg se 1
# The data package: res/ as the game looks it up ("res/..." under the current folder, /). The
# browser keeps a copy in IndexedDB, so a reload downloads it again only when it changed.
python3 /usr/share/emscripten/tools/file_packager.py "$site/sablecrest.data" \
  --preload "$staged@/res" --js-output="$site/sablecrest-data.js" --no-node \
  --use-preload-cache >/dev/null 2>"$web/file-packager.log" || {
  cat "$web/file-packager.log" >&2
  exit 1
}
cp -r "$root/web/page/." "$site/"
# The engine's frame benchmark for this browser (bench.html; web/test/browser-test.mjs).
cp "$game/bench/web/sablecrest-frame-bench.js" "$game/bench/web/sablecrest-frame-bench.wasm" \
  "$site/"
# Home-screen icons from our own generated art: the first hero standing, facing the viewer
# (the sheet's second frame of its first row), enlarged by whole pixels on the page's colour.
hero="$native/res/char/char_p_hero01.png"
figure="$web/icon-figure.png"
convert "$hero" -crop 24x32+24+0 +repage -trim +repage "$figure"
figureHeight=$(identify -format '%h' "$figure")
for size in 192 512; do
  if [[ ! -f "$site/icon-$size.png" || "$hero" -nt "$site/icon-$size.png" ||
        "$root/scripts/web.sh" -nt "$site/icon-$size.png" ]]; then
    scale=$((size * 3 / 4 / figureHeight))
    convert "$figure" -sample "$((scale * 100))%" -background '#101018' -gravity center \
      -extent "${size}x${size}" "$site/icon-$size.png"
  fi
done
echo "$site"
