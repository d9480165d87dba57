#!/usr/bin/env bash
# The 3D view of the real program under a window manager (openbox) on a
# virtual X display, driven by real X events: it opens above the main window
# and stays there when the main window is activated; a right-drag pans it and
# opens no menu, a right click that does not move opens the menu; Escape
# closes it, and it opens again where it was. The boxes have no minimise or
# maximise button, and take the keyboard. Then, on a 1024 x 768 screen at a scale of 1.5, the
# Measures box and the view lie within the screen.
# Usage: vista3d_openbox.sh PROGRAM [FOLDER FOR THE SCREENSHOTS]
set -euo pipefail
programa=$1
source "$(dirname "$0")/openbox_comun.sh"
prepara "${2:-}" compare
termina() {
  for p in $pidP $pidW $pidX; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  pidP="" pidW="" pidX=""
}
fin() {
  [ -n "$pidS" ] && kill "$pidS" 2>/dev/null || true
  termina
  rm -rf "$carpeta"
}
trap fin EXIT

# Starts the program (its settings in a folder of the test's own) and sets
# principal and caja: the main window and its About box; then closes the box.
arranca() {
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" XDG_RUNTIME_DIR=$carpeta \
    XDG_CONFIG_HOME=$carpeta/config "$@" "$programa" >"$carpeta/programa.log" 2>&1 &
  pidP=$!
  for _ in $(seq 200); do
    principal="" caja=""
    for w in $(xdotool search --onlyvisible --name '^Conchwright$' 2>/dev/null || true); do
      if xprop -id "$w" WM_TRANSIENT_FOR | grep -q window; then caja=$w; else principal=$w; fi
    done
    [ -n "$principal" ] && [ -n "$caja" ] && break
    sleep 0.1
  done
  [ -n "$principal" ] && [ -n "$caja" ] || { echo "no window with its About box"; cat "$carpeta/programa.log"; exit 1; }
  sleep 0.5
  sin_botones "$caja" "the About box"
  xdotool windowactivate --sync "$caja" key Return
  espera_cerrada "$caja"
}
# Waits for a visible window titled $1 and prints it.
espera_ventana() {
  for _ in $(seq 100); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  echo "no window titled $1" >&2
  return 1
}
espera_cerrada() {
  for _ in $(seq 100); do
    xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0
    sleep 0.1
  done
  echo "window $1 is still open"
  exit 1
}
# Whether window $1 is stacked above window $2 (the list runs bottom to top).
encima() {
  local lista a b i=0 pa=-1 pb=-1
  lista=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*#//; s/,/ /g')
  a=$(printf '0x%x' "$1") b=$(printf '0x%x' "$2")
  for v in $lista; do
    [ "$((v))" -eq "$((a))" ] && pa=$i
    [ "$((v))" -eq "$((b))" ] && pb=$i
    i=$((i + 1))
  done
  [ "$pa" -ge 0 ] && [ "$pb" -ge 0 ] && [ "$pa" -gt "$pb" ]
}
# Whether one of the program's windows is an open popup menu: mapped, and
# placed by the program itself, not the window manager.
menu_abierto() {
  for w in $(xdotool search --onlyvisible --pid "$pidP" 2>/dev/null || true); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
  done
  return 1
}
# Differing pixels between two pictures.
distintos() {
  compare -metric AE "$1" "$2" null: 2>&1 || true
}

pantalla 1280 1024
arranca

# Opened, the view lies above the main window, and stays above it when the
# main window is activated.
xdotool windowactivate --sync "$principal" key ctrl+3
vista=$(espera_ventana '^Conchwright 3D view$')
sleep 1
encima "$vista" "$principal" || { xprop -root _NET_CLIENT_LIST_STACKING; echo "the view opened below the main window"; exit 1; }
xdotool windowactivate --sync "$principal"
sleep 0.5
encima "$vista" "$principal" || { xprop -root _NET_CLIENT_LIST_STACKING; echo "the view went below the main window"; exit 1; }
import -window root "$fotos/vista-encima.png"

# A right-drag pans: the picture moves, and no menu opens nor its Save picture.
xdotool windowactivate --sync "$vista"
eval "$(xdotool getwindowgeometry --shell "$vista")"
cx=$((X + WIDTH / 2)) cy=$((Y + HEIGHT / 2))
import -window "$vista" "$carpeta/antes.png"
xdotool mousemove "$cx" "$cy" mousedown 3
for d in $(seq 5 5 60); do xdotool mousemove "$((cx + d))" "$((cy + d / 2))"; sleep 0.02; done
xdotool mouseup 3
sleep 1
if menu_abierto; then echo "a right-drag opened the menu"; exit 1; fi
if xdotool search --onlyvisible --name '^Save picture' >/dev/null 2>&1; then
  echo "a right-drag picked Save picture"; exit 1
fi
import -window "$vista" "$carpeta/despues.png"
movidos=$(distintos "$carpeta/antes.png" "$carpeta/despues.png")
echo "a right-drag changed $movidos pixels"
[ "${movidos%%.*}" -gt 1000 ] || { echo "a right-drag did not pan the view"; exit 1; }

# A right click that does not move opens the menu; Escape closes it.
xdotool click 3
for _ in $(seq 50); do menu_abierto && break; sleep 0.1; done
menu_abierto || { echo "a right click opened no menu"; exit 1; }
import -window root "$fotos/vista-menu.png"
xdotool key Escape
for _ in $(seq 50); do menu_abierto || break; sleep 0.1; done
if menu_abierto; then echo "Escape left the menu open"; exit 1; fi

# Moved, closed with Escape and opened again, it is where it was.
xdotool windowmove --sync "$vista" 420 260
sleep 0.5
antes=$(marco "$vista")
xdotool windowactivate --sync "$vista" key Escape
espera_cerrada "$vista"
xdotool windowactivate --sync "$principal" key ctrl+3
vista=$(espera_ventana '^Conchwright 3D view$')
sleep 1
despues=$(marco "$vista")
echo "view frame before closing: $antes; opened again: $despues"
[ "$antes" = "$despues" ] || { echo "the view did not open again where it was"; exit 1; }
encima "$vista" "$principal" || { echo "the view opened again below the main window"; exit 1; }

# Shell > Measures and File > Load: boxes with a title and a close button
# only, which take the keyboard as they open.
activa() {
  for _ in $(seq 50); do [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$1" ] && return 0; sleep 0.1; done
  echo "$2 did not take the keyboard"; exit 1
}
xdotool windowactivate --sync "$principal" key alt+s m
medidas=$(espera_ventana '^Measures$')
sleep 0.5
sin_botones "$medidas" "the Measures box"
activa "$medidas" "the Measures box"
xdotool key Escape
espera_cerrada "$medidas"
xdotool windowactivate --sync "$principal" key ctrl+o
abrir=$(espera_ventana '^Open...$')
sleep 0.5
sin_botones "$abrir" "the file dialog"
activa "$abrir" "the file dialog"
import -window root "$fotos/dialogo-abrir.png"
xdotool key Escape
espera_cerrada "$abrir"
termina

# 1024 x 768 at a scale of 1.5: the Measures box, its buttons and the view
# all lie within the screen.
pantalla 1024 768
dentro() {
  read -r bx by bw bh <<<"$(marco "$1")"
  echo "$2 frame at $bx,$by, ${bw}x$bh"
  [ "$bx" -ge 0 ] && [ "$by" -ge 0 ] && [ $((bx + bw)) -le 1024 ] && [ $((by + bh)) -le 768 ]
}
arranca env QT_SCALE_FACTOR=1.5
xdotool windowactivate --sync "$principal" key alt+s m
medidas=$(espera_ventana '^Measures$')
sleep 1
import -window root "$fotos/medidas-1024x768-escala-1.5.png"
dentro "$medidas" "the Measures box" || { echo "the Measures box runs off the 1024x768 screen"; exit 1; }
xdotool windowactivate --sync "$medidas" key Escape
espera_cerrada "$medidas"
xdotool windowactivate --sync "$principal" key ctrl+3
vista=$(espera_ventana '^Conchwright 3D view$')
sleep 1.5
import -window root "$fotos/vista-1024x768-escala-1.5.png"
dentro "$vista" "the view" || { echo "the view runs off the 1024x768 screen"; exit 1; }
encima "$vista" "$principal" || { echo "the view opened below the main window"; exit 1; }
