#!/usr/bin/env bash
# Fails when a folder includes a header of a layer above it: the front ends
# python/ and web/ nothing of cli/, jobs/ nothing of cli/, python/ or web/, and
# threads/, below everything that runs on threads, nothing of any other folder.
# The build runs it, so that a wrong arrow stops the build, not a review.
set -euo pipefail
raiz=${1:-$(dirname "$0")/..}
cd "$raiz"

fallos=0
# Each rule: the folder whose files are read, then the folders it must not reach.
comprueba() {
  local abajo=$1
  shift
  [ -d "$abajo" ] || return 0
  local arriba cabecera
  for arriba in "$@"; do
    [ -d "$arriba" ] || continue
    for cabecera in "$arriba"/*.h; do
      [ -e "$cabecera" ] || continue
      # A header of the same name in the folder itself is its own.
      [ -e "$abajo/$(basename "$cabecera")" ] && continue
      if grep -Hn "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$(basename "$cabecera")\"" \
          "$abajo"/*.cpp "$abajo"/*.h 2>/dev/null; then
        echo "check-layers: $abajo/ includes $cabecera from $arriba/, a layer above it" >&2
        fallos=1
      fi
    done
  done
}

comprueba jobs cli python web
comprueba threads model mesh measure files drawing jobs window app cli python web
comprueba web cli
comprueba python cli
exit $fallos
