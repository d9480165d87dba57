#!/usr/bin/env bash
# Starts the real program under a window manager (openbox) on a virtual X
# display: the About message of the start opens centred over the window,
# which the window manager places only once it is mapped; the window has a
# title and a close button only; and a window near the screen's corner gets
# its box moved into the screen.
# Usage: acerca_openbox.sh PROGRAM [FOLDER FOR THE SCREENSHOTS]
set -euo pipefail
programa=$1
source "$(dirname "$0")/openbox_comun.sh"
prepara "${2:-}"
fin() {
  for p in $pidS $pidP $pidW $pidX; do kill "$p" 2>/dev/null || true; done
  rm -rf "$carpeta"
}
trap fin EXIT

pantalla 1280 1024

# Starts the program with ARGS and sets principal and caja: the 614-pixel-wide
# window and the other one with the title, its About box.
arranca() {
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" XDG_RUNTIME_DIR=$carpeta \
    "$programa" "$@" >"$carpeta/programa.log" 2>&1 &
  pidP=$!
  for _ in $(seq 200); do
    principal="" caja=""
    for w in $(xdotool search --onlyvisible --name '^Conchwright$' 2>/dev/null || true); do
      eval "$(xdotool getwindowgeometry --shell "$w")"
      if [ "$WIDTH" -eq 614 ]; then principal=$w; else caja=$w; fi
    done
    [ -n "$principal" ] && [ -n "$caja" ] && return 0
    sleep 0.1
  done
  echo "no window with its About box"; cat "$carpeta/programa.log"; exit 1
}
termina() {
  kill "$pidP" 2>/dev/null || true
  wait "$pidP" 2>/dev/null || true
  pidP=""
}
centro() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}

arranca
# The window manager places both in its own time, slower under load: the box
# must come to the window's centre, within the height of a title bar (the
# box's centre is that of its frame), and stay there.
centrada() {
  read -r vx vy <<<"$(centro "$principal")"
  read -r cx cy <<<"$(centro "$caja")"
  dx=$((cx - vx)) dy=$((cy - vy))
  [ "${dx#-}" -le 16 ] && [ "${dy#-}" -le 16 ]
}
for _ in $(seq 50); do centrada && break; sleep 0.2; done
sleep 0.5
centrada || { echo "window centre $vx,$vy; About box centre $cx,$cy"; echo "the About box is off the window's centre"; exit 1; }
echo "window centre $vx,$vy; About box centre $cx,$cy"
import -window root "$fotos/openbox.png"

# A title and a close button only: openbox allows just what its buttons do.
sin_botones "$principal" "the window"
# Return closes the About box, and the window takes the keyboard again.
xdotool key Return
for _ in $(seq 50); do [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$principal" ] && break; sleep 0.1; done
[ "$(xdotool getactivewindow 2>/dev/null || true)" = "$principal" ] || { echo "the window is not active once the box is closed"; exit 1; }
termina

# Near the bottom right corner of the 1280 x 1024 screen the box, centred over
# the window, would run off it; it moves in, whole, frame and all.
arranca -qwindowgeometry +900+700
dentro() {
  read -r bx by bw bh <<<"$(marco "$caja")"
  [ "$bx" -ge 0 ] && [ "$by" -ge 0 ] && [ $((bx + bw)) -le 1280 ] && [ $((by + bh)) -le 1024 ]
}
for _ in $(seq 50); do dentro && break; sleep 0.2; done
sleep 0.5
import -window root "$fotos/openbox-esquina.png"
dentro || { echo "About box frame at $bx,$by, ${bw}x$bh: off the 1280x1024 screen"; exit 1; }
read -r vx vy <<<"$(centro "$principal")"
echo "window centre $vx,$vy; About box frame at $bx,$by, ${bw}x$bh"
[ $((bx + bw)) -ge 1270 ] || { echo "the box moved further than the screen's edge asks"; exit 1; }
