#!/usr/bin/env bash
# Builds the web page into build-web/site/: the WebAssembly module from the
# sources of model/, mesh/ and files/ (emscripten), the page bundled with
# three.js and the example shells (esbuild, minified), each file also
# gzipped for scripts/serve-web.sh; and conchwright.html, the same page in
# one file (the WebAssembly inside as base64) that opens from a folder.
set -euo pipefail
cd "$(dirname "$0")/.."

esbuild=tools/node/node_modules/.bin/esbuild
if ! command -v emcmake >/dev/null 2>&1 || [ ! -f tools/node/node_modules/three/package.json ] ||
  [ ! -x "$esbuild" ]; then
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

# The page's sources side by side as it imports them, once with each module.
fuente=build-web/obj/fuente
rm -rf "$fuente"
mkdir -p "$fuente/servida" "$fuente/uno"
# The examples inside the page: a page opened from disk may fetch nothing.
python3 - examples "$fuente/servida/ejemplos.js" <<'PY'
import json, pathlib, sys
carpeta = pathlib.Path(sys.argv[1])
ejemplos = {p.stem: p.read_text() for p in sorted([*carpeta.glob('*.vel'), *carpeta.glob('*.conch')])}
pathlib.Path(sys.argv[2]).write_text(
    '// The example shells, as their .vel and .conch files hold them.\nexport default ' +
    json.dumps(ejemplos, indent=1) + ';\n')
PY
cp "$fuente/servida/ejemplos.js" "$fuente/uno/"
cp web/pagina.js "$fuente/servida/"
cp web/pagina.js "$fuente/uno/"
cp build-web/obj/conchwright.js "$fuente/servida/conchwright.js"
cp build-web/obj/conchwright-uno.js "$fuente/uno/conchwright.js"
tres=./tools/node/node_modules/three/build/three.module.js

site=build-web/site
rm -rf "$site"
mkdir -p "$site"
# Served: one module (three.js, the page and the module's glue) beside the .wasm.
"$esbuild" "$fuente/servida/pagina.js" --bundle --minify --format=esm --target=es2020 \
  --alias:three="$tres" --log-level=warning --outfile="$site/pagina.js"
cp build-web/obj/conchwright.wasm "$site/"
cp web/index.html web/estilo.css "$site/"
cp tools/node/node_modules/three/LICENSE "$site/three-LICENSE"

# From a folder: one classic script, the styles and the script inside the page.
# import.meta is empty in it, which the module only needs to find a .wasm.
"$esbuild" "$fuente/uno/pagina.js" --bundle --minify --format=iife --target=es2020 \
  --alias:three="$tres" --log-level=error --outfile="$fuente/uno.js"
python3 - web/index.html web/estilo.css "$fuente/uno.js" "$site/conchwright.html" <<'PY'
import pathlib, re, sys
html, css, js, salida = (pathlib.Path(a) for a in sys.argv[1:])
pagina = html.read_text()
guion = js.read_text()
# Nothing in the script may close its element early.
guion = re.sub(r'</(script)', r'<\\/\1', guion, flags=re.I)
enlace = '<link rel="stylesheet" href="estilo.css">'
modulo = re.search(r'<script type="module".*?</script>\n<script>.*?</script>\n', pagina, re.S)
assert enlace in pagina and modulo, 'index.html no longer has the stylesheet link and the module script'
pagina = pagina.replace(enlace, '<style>\n' + css.read_text() + '</style>')
pagina = pagina.replace(modulo.group(0), '')
pagina = pagina.replace('</body>', '<script>\n' + guion + '</script>\n</body>')
salida.write_text(pagina)
PY

# Each file gzipped beside it, for a server that sends it as it is.
for f in "$site"/*.html "$site"/*.js "$site"/*.css "$site"/*.wasm; do
  gzip -9 -n -k -f "$f"
done
echo "build-web.sh: the page is in $site, and in one file in $site/conchwright.html"
