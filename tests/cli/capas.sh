#!/usr/bin/env bash
# scripts/check-layers.sh passes on the tree, and fails, naming the file and
# the header, once a lower folder includes a header of a layer above it.
set -euo pipefail
raiz=$1
"$raiz/scripts/check-layers.sh" "$raiz"

arbol=$(mktemp -d)
trap 'rm -rf "$arbol"' EXIT
mkdir -p "$arbol/scripts"
cp "$raiz/scripts/check-layers.sh" "$arbol/scripts/"
for d in jobs cli python web; do cp -r "$raiz/$d" "$arbol/$d"; done
for caso in "jobs/prepara.cpp:lector.h" "python/nucleo.cpp:ordenes.h" "web/concha_web.cpp:argumentos.h" \
            "jobs/hoja_trabajo.h:nucleo.h"; do
  archivo=${caso%%:*} cabecera=${caso#*:}
  cp "$raiz/$archivo" "$arbol/$archivo"
  printf '#include "%s"\n' "$cabecera" >> "$arbol/$archivo"
  if salida=$("$arbol/scripts/check-layers.sh" "$arbol" 2>&1); then
    echo "not refused: $archivo including $cabecera" >&2
    exit 1
  fi
  grep -q "$archivo:.*#include \"$cabecera\"" <<<"$salida" || { echo "$salida" >&2; exit 1; }
  cp "$raiz/$archivo" "$arbol/$archivo"
done
