#!/bin/sh
# A patterned shell's .glb, surface, sized, solid and walled, through the glTF validator,
# with its COLOR_0 in the JSON chunk; fails without node or the validator.
# valida_glb_patron.sh CONCHWRIGHT_CLI VALIDA_GLTF_MJS TOOLS_NODE FOLDER
set -e
command -v node >/dev/null 2>&1 || { echo "FAIL: node is not installed"; exit 1; }
rm -rf "$4" && mkdir -p "$4"
"$1" export --pattern chevrons --revolutions 4 --resolution 40 -o "$4/chevrons.glb"
"$1" export --pattern triangles -W 3 -T 2 --size 60 -o "$4/triangles-60mm.glb"
"$1" export --pattern dots --solid --revolutions 4 --resolution 40 -o "$4/dots-solid.glb"
"$1" export --pattern oblique --wall 0.2 --size 60 --min-feature 0.4 -o "$4/oblique-wall.glb"
for f in "$4"/*.glb; do
  grep -aq '"COLOR_0"' "$f" || { echo "FAIL: $f has no COLOR_0"; exit 1; }
done
node "$2" "$3" "$4"/*.glb
