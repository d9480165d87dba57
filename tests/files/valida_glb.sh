#!/bin/sh
# Writes the .glb samples and has the glTF validator read them; fails without
# node or the validator package (scripts/install-deps.sh brings both).
# valida_glb.sh MUESTRAS_GLB VALIDA_GLTF_MJS TOOLS_NODE FOLDER
set -e
command -v node >/dev/null 2>&1 || { echo "FAIL: node is not installed"; exit 1; }
[ -f "$3/node_modules/gltf-validator/package.json" ] ||
  { echo "FAIL: gltf-validator is not in $3: run scripts/install-deps.sh"; exit 1; }
rm -rf "$4" && mkdir -p "$4"
"$1" "$4"
node "$2" "$3" "$4"/*.glb
