#!/bin/sh
# A shell's surface with a pattern, as 3MF with its colour group, opened by
# PrusaSlicer: --info must read every facet the file holds. Fails without
# prusa-slicer.
# abre_prusa_patron.sh CONCHWRIGHT_CLI WORK_FOLDER
set -eu
cli=$1 carpeta=$2
command -v prusa-slicer >/dev/null 2>&1 ||
  { echo "prusa-slicer is not installed: run scripts/install-deps.sh"; exit 1; }
rm -rf "$carpeta" && mkdir -p "$carpeta"
"$cli" export -W 3 -T 2 --revolutions 2 --rings 30 --resolution 20 --pattern chevrons \
  --size 60 -o "$carpeta/c.3mf"
caras=$(unzip -p "$carpeta/c.3mf" 3D/3dmodel.model | grep -c '<triangle .* pid="3" p1=')
[ "$caras" -gt 0 ] || { echo "no coloured triangle in the file"; exit 1; }
info=$(prusa-slicer --datadir "$carpeta/perfil" --info "$carpeta/c.3mf" 2>&1)
echo "$info" | grep -q "number_of_facets = $caras\$" ||
  { echo "PrusaSlicer did not read the $caras facets:"; echo "$info" | grep -v trace; exit 1; }
echo "PrusaSlicer read $caras coloured facets"
