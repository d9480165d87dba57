#!/usr/bin/env bash
# The export limits that the help page states hold: at each stated Resolution
# every way of making the stated Revolutions x Rings/Rev. exports, and every
# way of making one more is refused.
# Usage: limites_ayuda.sh PATH/TO/conchwright-cli PATH/TO/index.html
set -euo pipefail
cli=$1 pagina=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

limites=$(grep -oE 'data-resolution="[0-9]+">[0-9]+<' "$pagina" | sed -E 's/data-resolution="([0-9]+)">([0-9]+)</\1 \2/')
[ -n "$limites" ] || { echo "$pagina states no export limit"; exit 1; }

fallos=0
# exporta RESOLUTION PRODUCT EXPECTED-STATUS: every Revolutions x Rings/Rev.
# within the controls' ranges that makes PRODUCT.
exporta() {
  local res=$1 producto=$2 esperado=$3 formas=0
  for rev in $(seq 1 10); do
    [ $((producto % rev)) -eq 0 ] || continue
    local anillos=$((producto / rev))
    [ "$anillos" -ge 4 ] && [ "$anillos" -le 360 ] || continue
    formas=$((formas + 1))
    local codigo=0
    "$cli" export --resolution "$res" --revolutions "$rev" --rings "$anillos" \
      -o "$tmp/m.3ds" 2>/dev/null || codigo=$?
    if [ "$codigo" -ne "$esperado" ]; then
      echo "Resolution $res, $rev x $anillos: status $codigo, expected $esperado"
      fallos=1
    fi
  done
  [ "$formas" -gt 0 ] || { echo "no controls make $producto"; fallos=1; }
}
while read -r res limite; do
  exporta "$res" "$limite" 0
  exporta "$res" $((limite + 1)) 1
  echo "Resolution $res: up to $limite exports"
done <<<"$limites"
exit "$fallos"
