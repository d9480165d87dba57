#!/bin/sh
# Writes the .glb samples and has the glTF validator read them; skipped (77)
# without node or the validator package.
# valida_glb.sh MUESTRAS_GLB VALIDA_GLTF_MJS TOOLS_NODE FOLDER
set -e
command -v node >/dev/null 2>&1 || { echo "node is not installed: skipped"; exit 77; }
[ -f "$3/node_modules/gltf-validator/package.json" ] ||
  { echo "gltf-validator is not in $3: run scripts/install-deps.sh"; exit 77; }
rm -rf "$4" && mkdir -p "$4"
"$1" "$4"
node "$2" "$3" "$4"/*.glb
