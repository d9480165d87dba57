#!/bin/sh
# Every example's (.vel and .conch) solid STL and wall 3MF at 60 mm, sliced by PrusaSlicer as a
# user would (0.2 mm layers, no supports, a private profile folder): each must
# be manifold by --info, slice with exit status 0 and write G-code, a solid's
# first layer covering 25 mm² or more. Prints one line per file with its
# layers, estimated time and first layer. Fails without prusa-slicer.
# imprime_prusa.sh CONCHWRIGHT_CLI EXAMPLES_FOLDER WORK_FOLDER
set -eu

# One print, run by the loop below: imprime_prusa.sh --una CLI FOLDER VEL KIND
if [ "$1" = --una ]; then
  cli=$2 carpeta=$3 vel=$4 forma=$5
  nombre=$(basename "$vel")
  nombre=${nombre%.*}
  if [ "$forma" = solid ]; then ext=stl opcion=--solid; else ext=3mf opcion="--wall 0.1"; fi
  salida="$carpeta/$nombre.$ext"
  # shellcheck disable=SC2086
  if ! "$cli" export "$vel" -o "$salida" $opcion --size 60 2>"$salida.err"; then
    echo "FAILED $nombre.$ext: export: $(cat "$salida.err")"; exit 0
  fi
  perfil="$carpeta/perfil-$nombre-$ext"
  info=$(prusa-slicer --datadir "$perfil" --info "$salida" 2>&1) || true
  echo "$info" | grep -q "manifold = yes" || { echo "FAILED $nombre.$ext: not manifold"; exit 0; }
  if ! prusa-slicer --loglevel 1 --datadir "$perfil" --export-gcode --layer-height 0.2 \
      --first-layer-height 0.2 -o "$salida.gcode" "$salida" >"$salida.log" 2>&1; then
    echo "FAILED $nombre.$ext: $(tail -1 "$salida.log")"; exit 0
  fi
  [ -s "$salida.gcode" ] || { echo "FAILED $nombre.$ext: no G-code"; exit 0; }
  capas=$(grep -c '^;LAYER_CHANGE' "$salida.gcode" || true)
  tiempo=$(sed -n 's/^; estimated printing time (normal mode) = //p' "$salida.gcode")
  primera=$(awk -f "$(dirname "$0")/primera_capa.awk" "$salida.gcode")
  # A solid stands on its flat base: a first layer of 25 mm² or more.
  if [ "$forma" = solid ] && ! awk -v a="$primera" 'BEGIN { exit !(a >= 25) }'; then
    echo "FAILED $nombre.$ext: a first layer of $primera mm2"; exit 0
  fi
  echo "ok     $nombre.$ext: $capas layers, $tiempo, first layer $primera mm2"
  exit 0
fi

cli=$1 ejemplos=$2 carpeta=$3
command -v prusa-slicer >/dev/null 2>&1 ||
  { echo "prusa-slicer is not installed: run scripts/install-deps.sh"; exit 1; }
rm -rf "$carpeta" && mkdir -p "$carpeta"
for vel in "$ejemplos"/*.vel "$ejemplos"/*.conch; do
  [ -f "$vel" ] && printf '%s solid\n%s wall\n' "$vel" "$vel"
done >"$carpeta/lista"
[ -s "$carpeta/lista" ] || { echo "no example in $ejemplos"; exit 1; }
xargs -P 4 -L 1 "$0" --una "$cli" "$carpeta" <"$carpeta/lista" >"$carpeta/informe"
sort "$carpeta/informe"
[ "$(grep -c '^ok' "$carpeta/informe")" -eq "$(wc -l <"$carpeta/lista")" ]
