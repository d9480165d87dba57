#!/usr/bin/env bash
# Redraws every picture of the help and examples pages (docs/help/img) with the
# built conchwright-cli: the gallery from the parameter files in examples/, the
# help page's pictures from a few option sets.
#
#   scripts/render-gallery.sh [--check] [PATH/TO/conchwright-cli]
#
# Without a program it builds one in build/. With --check it draws into a
# temporary folder instead and fails if any picture differs from the one in
# docs/help/img, or if a link of the two pages leads nowhere (the tests run it
# so, so that the pages never drift from the program).
#
#   scripts/render-gallery.sh --window PATH/TO/conchwright
#
# takes docs/help/img/window.png instead: the window as it opens, on a virtual
# display (xvfb-run, xdotool and ImageMagick's import). Fonts make that one
# differ from machine to machine, so --check leaves it out.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--window" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --window-inside "$(realpath "$2")"
fi
if [ "${1:-}" = "--window-inside" ]; then
  "$2" &
  app=$!
  trap 'kill "$app" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    xdotool search --name '^Conchwright$' >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 1
  # The About message opens over the window at every start: Return closes it.
  xdotool key Return
  sleep 1
  import -window "$(xdotool search --name '^Conchwright$' | head -1)" docs/help/img/window.png
  echo "Took docs/help/img/window.png."
  exit 0
fi

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
cli=${1:-}
if [ -z "$cli" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target conchwright-cli >/dev/null
  cli=build/cli/conchwright-cli
fi

img=docs/help/img
if [ "$check" = 1 ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
else
  out=$img
  mkdir -p "$out"
fi

made=()
render() {
  local name=$1
  shift
  "$cli" render "$@" -o "$out/$name.png"
  made+=("$name.png")
}

# The gallery. A parameter file holds no orientation, so each example is drawn
# in the one that shows its form best; the examples page gives the same angles.
while read -r name x y z; do
  render "$name" "examples/$name.vel" --orientation "$x" "$y" "$z"
done <<'END'
torus       30 0 0
flat-coil   90 0 0
nautilus    90 0 0
rams-horn   60 0 0
corkscrew    0 0 0
tall-spire   0 0 0
whelk        0 0 0
snail      330 0 0
ear-shell   60 0 0
clam        30 0 0
END

# The described shells, with a hand, a section and ornament, shaded in the view
# that shows each best.
while read -r name view; do
  render "$name" "examples/$name.conch" --style shaded --view "$view"
done <<'END'
dextral-whelk      apertural
ribbed-ammonite    apical
corded-turritellid apertural
nodose-cone        abapertural
varicose-murex     abapertural
END

# The growing tubes, shaded, each turned to show its path.
while read -r name x y z; do
  render "$name" "examples/$name.conch" --style shaded --orientation "$x" "$y" "$z"
done <<'END'
orthocone     0 90   0
curved-horn  90  0   0
meander      30 30   0
hooked-helix  0  0 180
uncoiling    90  0   0
END

# The help page: what each coiling parameter does to one shell, the others kept.
base=(-D 0 -W 3 -T 1 -S 1 --revolutions 3 --resolution 16 --rings 24 --orientation 330 0 0
      --size 160)
for v in 0 0.5 0.6; do render "effect-D-$v" "${base[@]}" -D "$v"; done
for v in 1 3 20; do render "effect-W-$v" "${base[@]}" -W "$v"; done
for v in 0 2 4; do render "effect-T-$v" "${base[@]}" -T "$v"; done
for v in 0.3 1 2; do render "effect-S-$v" "${base[@]}" -S "$v"; done

# The counts: fewer or more segments, rings and whorls.
render count-resolution-4 "${base[@]}" --resolution 4
render count-rings-8 "${base[@]}" --rings 8
render count-revolutions-1 "${base[@]}" --revolutions 1

# The mesh modes and the overlays, at the window's own size.
for m in vertexs rings cuads triangles; do
  render "mode-$m" --orientation 30 0 0 --mode "$m"
done
render overlay-spiral examples/snail.vel --orientation 330 0 0 --spiral
render overlay-axis examples/snail.vel --orientation 330 0 0 --axis
render overlay-no-mesh examples/snail.vel --orientation 330 0 0 --mode none --spiral --axis

# The orientation: the start-up shell as it opens, and turned about x and y.
render turn-0-0-0 --size 160
render turn-60-0-0 --orientation 60 0 0 --size 160
render turn-60-40-0 --orientation 60 40 0 --size 160

# Shaded pictures: the exported surface, lit.
render shaded-snail examples/snail.vel --orientation 330 0 0 --style shaded
render shaded-whelk examples/whelk.vel --style shaded --color wheat --background '#202830'

# The standard views of the whelk, each worked out from the shell.
for v in apertural abapertural apical umbilical lateral; do
  render "view-$v" examples/whelk.vel --style shaded --view "$v" --size 160
done

# The colour patterns' presets on one shell.
for p in stripes axial oblique chevrons dots branching triangles; do
  render "pattern-$p" -W 2 -T 3 --revolutions 5 --rings 60 --resolution 40 --style shaded \
    --pattern "$p" --size 240
done

# The morphospace sheet of the help page: W (log) across, T down, the other
# values those of the pictures above.
"$cli" sheet --across W 1 1000 4 --log W --down T 0 4 5 -D 0 -S 1 --revolutions 3 \
  --resolution 16 --rings 24 --orientation 330 0 0 --cell 150 --style shaded \
  -o "$out/sheet-W-T.png"
made+=("sheet-W-T.png")

# The coiling map of a W x D sweep in Raup's model, drawn by matplotlib, whose
# fonts vary from machine to machine, so --check leaves it out.
if [ "$check" = 0 ]; then
  "$cli" sweep --model raup --vary W 1 100 100 --log W --vary D 0 0.99 100 -T 0 -S 1 \
    --revolutions 3 -o "$out/sweep-W-D.csv"
  /usr/bin/python3 scripts/plot-sweep.py "$out/sweep-W-D.csv" "$out/sweep-W-D.png"
  rm "$out/sweep-W-D.csv"
  made+=("sweep-W-D.png")
fi

if [ "$check" = 1 ]; then
  stale=0
  for f in "${made[@]}"; do
    if [ ! -f "$img/$f" ]; then
      echo "$img/$f is missing" >&2
      stale=1
    elif ! compare -metric AE "$img/$f" "$out/$f" null: 2>/dev/null; then
      echo "$img/$f differs from what conchwright-cli draws now" >&2
      stale=1
    fi
  done
  # Every example has its picture, and every link of the pages leads somewhere
  # from the pages' own folder, as a browser follows it (docs/examples is the
  # checkout's way to the parameter files, as it is in the build and installed
  # trees).
  for f in examples/*.vel; do
    name=$(basename "$f" .vel)
    if [[ ! " ${made[*]} " == *" $name.png "* ]]; then
      echo "$f has no picture: add it to the gallery in $0" >&2
      stale=1
    fi
  done
  for page in docs/help/index.html docs/help/examples.htm; do
    for link in $(grep -oE '(src|href)="[^"#:]+' "$page" | sed -E 's/^(src|href)="//'); do
      target=docs/help/$link
      if [ ! -f "$target" ]; then
        echo "$page links to $link, which does not exist" >&2
        stale=1
      fi
    done
  done
  if [ "$stale" = 1 ]; then
    echo "Run scripts/render-gallery.sh to redraw the pictures, and mend the pages." >&2
    exit 1
  fi
  echo "All ${#made[@]} pictures match the program, and every link of the pages holds."
else
  echo "Drew ${#made[@]} pictures into $img."
fi
