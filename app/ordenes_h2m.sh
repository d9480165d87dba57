#!/usr/bin/env bash
# Writes a help2man include holding each command's own --help, for the manual
# page of conchwright-cli, whose top-level help names the commands only. The
# commands are those its usage lines name.
# Usage: ordenes_h2m.sh PROGRAM OUT.h2m
set -euo pipefail
programa=$1 salida=$2
ordenes=$("$programa" --help | sed -nE 's/^(Usage:|  or:) +conchwright-cli ([a-z]+) .*/\2/p')
[ -n "$ordenes" ] || { echo "no command in $programa --help" >&2; exit 1; }
{
  echo "[COMMANDS]"
  echo "Each command's own options, as \\fBconchwright-cli\\fR \\fICOMMAND\\fR \\fB\\-\\-help\\fR shows them."
  for c in $ordenes; do
    echo ".SS $c"
    echo ".nf"
    # Backslashes and dashes as roff reads them; a leading dot or quote
    # would be a request.
    "$programa" "$c" --help | sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"
    echo ".fi"
  done
} >"$salida.tmp"
mv "$salida.tmp" "$salida"
