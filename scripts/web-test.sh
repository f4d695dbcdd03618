#!/usr/bin/env bash
# Builds the browser version (scripts/web.sh) and plays it in Debian's headless Chromium
# (web/test/browser-test.mjs): boot, touch, back, saves across a reload, a battle, the login
# to a ranking server on loopback. Screenshots of every step go to build-web/screenshots/.
# Skips, saying why, only when a prerequisite cannot be had (no chromium, no npm registry).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web=${SABLECREST_WEB_DIR:-$root/build-web}
native=${SABLECREST_BUILD_DIR:-$root/build}

skip() {
  echo "web-test: SKIPPED: $*" >&2
  exit 0
}

site=$("$root/scripts/web.sh" | tail -1)
chromium=${SABLECREST_CHROMIUM:-$(command -v chromium || true)}
[[ -n $chromium ]] || skip "no chromium on PATH (Debian's chromium package; or set SABLECREST_CHROMIUM)"
command -v node >/dev/null || skip "no node to drive the browser"

# The DevTools client (playwright-core, pinned by web/test/package-lock.json), once.
modules="$web/browser-test"
if ! cmp -s "$root/web/test/package-lock.json" "$modules/package-lock.json" ||
  [[ ! -d $modules/node_modules/playwright-core ]]; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$root/web/test/package.json" "$root/web/test/package-lock.json" "$modules/"
  if ! (cd "$modules" && npm ci --no-audit --no-fund >npm.log 2>&1); then
    cat "$modules/npm.log" >&2
    rm -f "$modules/package-lock.json"
    skip "npm could not install playwright-core (see above)"
  fi
fi

shots="$web/screenshots"
rm -rf "$shots"
node "$root/web/test/browser-test.mjs" --site "$site" --out "$shots" \
  --server-bin "$native/server/sablecrest-server" --chromium "$chromium" --modules "$modules" \
  --frame-bench "$native/bench/web/sablecrest-frame-bench"
