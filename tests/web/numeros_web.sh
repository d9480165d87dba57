#!/usr/bin/env bash
# The page's number texts (emscripten's library with compat_web.h) against
# GCC's: every shortest, fixed and %g text and every read, byte for byte.
# tests/web/numeros_web.sh NATIVE PAGE_JS
set -euo pipefail
nativo=$(mktemp) web=$(mktemp)
trap 'rm -f "$nativo" "$web"' EXIT
"$1" >"$nativo"
# Node's own fetch cannot load a file path, which this emscripten tries first.
node --no-experimental-fetch "$2" >"$web"
if ! cmp -s "$nativo" "$web"; then
  echo "numeros_web.sh: the page's number texts differ from the native ones:"
  diff "$nativo" "$web" | head -20
  exit 1
fi
echo "numeros_web.sh: $(wc -l <"$nativo") number texts are the same in the page"
