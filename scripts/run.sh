#!/usr/bin/env bash
# Installs what is missing, builds Conchwright and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target conchwright

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Conchwright is built (build/app/conchwright), but there is no display to show it on." >&2
  echo "Run it from a desktop session, or under a virtual one: xvfb-run build/app/conchwright" >&2
  exit 1
fi
exec build/app/conchwright "$@"
