#!/usr/bin/env bash
# Runs the browser test against a built browser version: BUILD_DIR [SCREENSHOT_DIR].
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
app=$1
shots=${2:-}
if [ ! -f "$app/shatterhouse.wasm" ]; then
  echo "no browser build in $app: run scripts/web --build-only first" >&2
  exit 1
fi
# playwright-core from the npm registry, kept beside the build; it drives Debian's Chromium and
# downloads no browser of its own.
mods=$app/../browser-test
mkdir -p "$mods"
cp "$here/package.json" "$here/package-lock.json" "$mods/"
if [ ! -d "$mods/node_modules/playwright-core" ] || ! cmp -s "$here/package-lock.json" "$mods/node_modules/.lock-copy"; then
  (cd "$mods" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
  cp "$here/package-lock.json" "$mods/node_modules/.lock-copy"
fi
cp "$here/browser_test.mjs" "$mods/"
export SH_SERVE=$here/../../tools/web/serve.py
exec node "$mods/browser_test.mjs" "$app" "$shots"
