#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Conchwright need,
# and the pinned glTF validator into tools/node (git ignores it).
# Skips what is already installed; uses sudo when not run as root.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  lib3mf-dev libtinygltf-dev
  fonts-dejavu-core xdg-utils
  lib3ds-dev libassimp-dev libzip-dev
  clang
  help2man appstream desktop-file-utils shared-mime-info lintian dpkg-dev file man-db
  xvfb xauth xdotool imagemagick x11-utils openbox
  locales-all
)
# Debian's npm only where the machine has no npm of its own.
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

GLTF_VALIDATOR_VERSION=2.0.0-dev.3.10
if ! grep -q "\"version\": \"$GLTF_VALIDATOR_VERSION\"" tools/node/node_modules/gltf-validator/package.json 2>/dev/null; then
  echo "Installing gltf-validator $GLTF_VALIDATOR_VERSION into tools/node"
  mkdir -p tools/node
  npm install --prefix tools/node --no-save --no-audit --no-fund --loglevel=error \
    "gltf-validator@$GLTF_VALIDATOR_VERSION"
fi
