#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Conchwright need,
# and the pinned npm packages (glTF validator, three.js, puppeteer-core) into tools/node
# (git ignores it).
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
  libxcb1-dev
  locales-all
  libqhull-dev prusa-slicer
  pybind11-dev python3-dev python3-numpy python3-pytest python3-venv python3-pip python3-setuptools
  python3-matplotlib jupyter-nbconvert python3-ipykernel
  python3-pil python3-wheel python3-pandas
  emscripten chromium parallel zlib1g-dev
  poppler-utils librsvg2-bin
  nlohmann-json3-dev libceres-dev libnanoflann-dev libcgal-dev libmeshoptimizer-dev
  rsync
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

NPM_PINS=(gltf-validator@2.0.0-dev.3.10 three@0.187.0 puppeteer-core@26.3.0 esbuild@0.28.2 @esbuild/linux-x64@0.28.2 lighthouse@13.8.0)
npm_missing=()
for pin in "${NPM_PINS[@]}"; do
  name=${pin%@*}
  version=${pin##*@}
  if ! grep -q "\"version\": \"$version\"" "tools/node/node_modules/$name/package.json" 2>/dev/null; then
    npm_missing+=("$pin")
  fi
done
if [ ${#npm_missing[@]} -ne 0 ]; then
  echo "Installing ${npm_missing[*]} into tools/node"
  mkdir -p tools/node
  # All pins at once: npm install --no-save drops the packages it was not given.
  npm install --prefix tools/node --no-save --no-audit --no-fund --loglevel=error "${NPM_PINS[@]}"
fi
