#!/usr/bin/env bash
# Makes the Debian package from the build as the README says, and checks it
# with Debian's own tools: the libraries it depends on come from
# dpkg-shlibdeps, it holds the programs and their desktop files, and lintian
# finds no error in it.
# Usage: paquete_deb.sh BUILD-FOLDER   (fails without the tools, which
# scripts/install-deps.sh installs)
set -uo pipefail
construccion=$1
for herramienta in dpkg-deb dpkg-shlibdeps lintian; do
  if ! command -v "$herramienta" >/dev/null; then
    echo "FAIL: $herramienta is not installed, so the .deb cannot be made or checked"
    exit 1
  fi
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fallos=0
falla() { echo "FAIL $*"; fallos=1; }

(cd "$construccion" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1) || {
  cat "$tmp/cpack.log"
  echo "FAIL cpack -G DEB"
  exit 1
}
paquete=$(ls "$tmp"/conchwright_*.deb 2>/dev/null | head -n1)
[ -n "$paquete" ] || { echo "FAIL no conchwright_*.deb"; ls "$tmp"; exit 1; }
echo "made $(basename "$paquete")"

depende=$(dpkg-deb -f "$paquete" Depends)
echo "Depends: $depende"
# Versioned library packages are what dpkg-shlibdeps writes; the two named
# ones are what no library link shows.
for d in 'libc6 (>= ' 'libqt6core6 (>= ' 'libqt6widgets6 (>= ' 'libqt6svg6 (>= ' qt6-qpa-plugins xdg-utils; do
  [[ "$depende" == *"$d"* ]] || falla "Depends lacks $d"
done
[ "$(dpkg-deb -f "$paquete" Package)" = conchwright ] || falla "the package is not named conchwright"

contenido=$(dpkg-deb -c "$paquete" | awk '{print $6}')
for f in ./usr/bin/conchwright ./usr/bin/conchwright-cli \
  ./usr/share/man/man1/conchwright.1.gz ./usr/share/man/man1/conchwright-cli.1.gz \
  ./usr/share/applications/io.github.conchwright.conchwright.desktop \
  ./usr/share/metainfo/io.github.conchwright.conchwright.metainfo.xml \
  ./usr/share/mime/packages/conchwright-vel.xml \
  ./usr/share/icons/hicolor/scalable/apps/io.github.conchwright.conchwright.svg \
  ./usr/share/doc/conchwright/copyright ./usr/share/doc/conchwright/changelog.gz \
  ./usr/share/doc/conchwright/help/index.html; do
  grep -qxF "$f" <<<"$contenido" || falla "the package lacks $f"
done

lintian --allow-root "$paquete" >"$tmp/lintian.log" 2>&1
cat "$tmp/lintian.log"
if grep -q '^E: ' "$tmp/lintian.log"; then falla "lintian reports errors"; fi
[ "$fallos" = 0 ] && echo "The package builds, depends on what dpkg-shlibdeps found, and lintian reports no error."
exit "$fallos"
