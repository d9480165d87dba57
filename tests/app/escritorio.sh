#!/usr/bin/env bash
# Installs the build into a temporary prefix and holds what the desktop reads
# against the desktop's own tools: the menu entry, the software-centre entry,
# the file type, the icons, the manual pages, and the help pages' links.
# Usage: escritorio.sh BUILD-FOLDER
set -uo pipefail
construccion=$1
raiz=$(mktemp -d)
trap 'rm -rf "$raiz"' EXIT
id=io.github.conchwright.conchwright
fallos=0
falla() { echo "FAIL $*"; fallos=1; }

cmake --install "$construccion" --prefix "$raiz" >/dev/null || { echo "FAIL cmake --install"; exit 1; }
s=$raiz/share

# The menu entry: no errors and no hints, the program it starts is installed,
# and it offers itself for the file type that the type database defines.
escritorio=$s/applications/$id.desktop
salida=$(desktop-file-validate "$escritorio" 2>&1) || falla "desktop-file-validate failed"
[ -z "$salida" ] || falla "desktop-file-validate: $salida"
grep -qx 'Exec=conchwright %f' "$escritorio" || falla "Exec is not 'conchwright %f'"
[ -x "$raiz/bin/conchwright" ] || falla "no bin/conchwright"
tipo=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$escritorio")
[ -n "$tipo" ] || falla "no MimeType= in the desktop entry"

# The software-centre entry, alone and with the tree it describes.
salida=$(appstreamcli validate --no-net "$s/metainfo/$id.metainfo.xml" 2>&1) ||
  falla "appstreamcli validate: $salida"
salida=$(appstreamcli validate-tree --no-net "$raiz" 2>&1) ||
  falla "appstreamcli validate-tree: $salida"

# The file type: the database builds without a complaint, and maps *.vel to the
# type of the desktop entry.
salida=$(XDG_DATA_DIRS="$s:/usr/share" update-mime-database "$s/mime" 2>&1) || falla "update-mime-database failed"
[ -z "$salida" ] || falla "update-mime-database: $salida"
grep -q ":$tipo:\*\.vel$" "$s/mime/globs2" || falla "*.vel is not $tipo in the type database"

# The icons: the scalable one parses, each PNG has the size of its folder.
xmllint --noout "$s/icons/hicolor/scalable/apps/$id.svg" || falla "the SVG icon does not parse"
for t in 16 32 48 128 256; do
  png=$s/icons/hicolor/${t}x$t/apps/$id.png
  tam=$(identify -format '%wx%h' "$png" 2>/dev/null)
  [ "$tam" = "${t}x$t" ] || falla "$png is '$tam', not ${t}x$t"
done

# The manual pages: a NAME line that apropos can read, and no complaint from
# groff.
for p in conchwright conchwright-cli; do
  man=$s/man/man1/$p.1.gz
  lexgrog "$man" | grep -q "\"$p - " || falla "$man has no NAME line"
  aviso=$(zcat "$man" | groff -man -ww -z 2>&1)
  [ -z "$aviso" ] || falla "groff on $man: $aviso"
  texto=$(MANWIDTH=80 man -l "$man" 2>/dev/null)
  [[ "$texto" == *SYNOPSIS*"$p"*OPTION* || "$texto" == *SYNOPSIS*"$p"*options* ]] ||
    falla "man -l $man shows no synopsis"
done
# Each group of options of conchwright-cli's help is a section of its own,
# not a line run into the paragraph before it. (Read whole: grep -q would
# leave zcat writing to a closed pipe, which pipefail counts as a failure.)
manual=$(zcat "$s/man/man1/conchwright-cli.1.gz")
for h in "Drawing options" "Style (render and sheet)" "Sheet options"; do
  grep -qF ".SS \"$h" <<<"$manual" ||
    falla "conchwright-cli.1 has no section \"$h\""
done

# conchwright-cli's page holds every command's options, each option line on
# its own: no description running into the next, no bare "this text".
texto=$(MANWIDTH=200 man -l "$s/man/man1/conchwright-cli.1.gz" 2>/dev/null)
for orden in render export save sheet batch sweep; do
  [[ "$texto" == *"Usage: conchwright-cli $orden "* ]] || falla "conchwright-cli.1 lacks the options of $orden"
done
for opcion in "--solid " "--wall F " "--size MM " "--across NAME" "--vary NAME"; do
  [[ "$texto" == *"$opcion"* ]] || falla "conchwright-cli.1 lacks $opcion"
done
for mal in "1..12 NAME" "--help this text"; do
  [[ "$texto" != *"$mal"* ]] || falla "conchwright-cli.1 runs lines together: $mal"
done

# The documents, and every link of the help pages and of the README leads
# somewhere in the installed tree.
doc=$s/doc/conchwright
for f in README.md copyright changelog.gz help/index.html help/examples.htm; do
  [ -f "$doc/$f" ] || falla "no $doc/$f"
done
for pagina in "$doc"/help/*.htm*; do
  for enlace in $(grep -oE '(src|href)="[^"#:]+' "$pagina" | sed -E 's/^(src|href)="//'); do
    [ -f "$(dirname "$pagina")/$enlace" ] || falla "$pagina links to $enlace, which is not installed"
  done
done

for enlace in $(grep -oE '\]\([^)#:]+\)' "$doc/README.md" | sed -E 's/^\]\(//; s/\)$//'); do
  [ -e "$doc/$enlace" ] || falla "README.md links to $enlace, which is not installed"
done

[ "$fallos" = 0 ] && echo "The installed tree passes desktop-file-validate, appstreamcli, update-mime-database, groff and its links."
exit "$fallos"
