#!/usr/bin/env bash
# Builds the web page into build-web/site/: the WebAssembly module from the
# sources of model/, mesh/ and files/ (emscripten), the page, three.js from
# tools/node and the example shells. Serve it with scripts/serve-web.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v emcmake >/dev/null 2>&1 || [ ! -f tools/node/node_modules/three/package.json ]; then
  scripts/install-deps.sh
fi
# Debian's emscripten: its JavaScript optimiser needs Debian's acorn, and its
# system libraries are a frozen cache that a private EM_CACHE would hide.
export NODE_PATH=/usr/share/nodejs
unset EM_CACHE
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6

emcmake cmake -S web -B build-web/obj -DCMAKE_BUILD_TYPE=Release >/dev/null 2>&1 ||
  emcmake cmake -S web -B build-web/obj -DCMAKE_BUILD_TYPE=Release
cmake --build build-web/obj -j"$jobs"

site=build-web/site
rm -rf "$site"
mkdir -p "$site/examples"
cp build-web/obj/conchwright.js build-web/obj/conchwright.wasm "$site/"
cp web/index.html web/pagina.js web/estilo.css "$site/"
# three.js's module is two files: three.module.js imports three.core.js.
cp tools/node/node_modules/three/build/three.module.js \
   tools/node/node_modules/three/build/three.core.js "$site/"
cp tools/node/node_modules/three/LICENSE "$site/three-LICENSE"
cp examples/*.vel "$site/examples/"
# The examples' names for the page's list.
(cd examples && ls *.vel | sed 's/\.vel$//') |
  python3 -c 'import json, sys; print(json.dumps([l.strip() for l in sys.stdin]))' \
  > "$site/examples/index.json"
echo "build-web.sh: the page is in $site"
