#!/usr/bin/env bash
# Starts the real program under a window manager (openbox) on a virtual X
# display: the About message of the start opens centred over the window,
# which the window manager places only once it is mapped; the window has a
# title and a close button only; and a window near the screen's corner gets
# its box moved into the screen.
# Usage: acerca_openbox.sh PROGRAM [FOLDER FOR THE SCREENSHOTS]
set -euo pipefail
programa=$1
for h in Xvfb openbox xdotool xmessage xprop xwininfo import; do
  command -v "$h" >/dev/null || { echo "$h is not installed (scripts/install-deps.sh installs it)"; exit 1; }
done
carpeta=$(mktemp -d)
fotos=${2:-$carpeta}
mkdir -p "$fotos"
pidX="" pidW="" pidP="" pidS=""
fin() {
  for p in $pidS $pidP $pidW $pidX; do kill "$p" 2>/dev/null || true; done
  rm -rf "$carpeta"
}
trap fin EXIT

# -noreset: a reset as a short-lived client leaves would close the
# connections of clients still starting.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$carpeta/pantalla" 2>"$carpeta/xvfb.log" &
pidX=$!
for _ in $(seq 100); do [ -s "$carpeta/pantalla" ] && break; sleep 0.1; done
[ -s "$carpeta/pantalla" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$carpeta/pantalla")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
XDG_RUNTIME_DIR=$carpeta HOME=$carpeta openbox >"$carpeta/openbox.log" 2>&1 &
pidW=$!
# openbox sets its root properties before it is ready to manage windows, and
# loses a window mapped in between. It is ready once a probe window shows in
# its client list; a probe it lost is replaced.
listo=""
for _ in $(seq 30); do
  xmessage -name sonda sonda >/dev/null 2>&1 &
  pidS=$!
  for _ in $(seq 10); do
    sonda=$(xdotool search --name '^sonda$' 2>/dev/null | head -n1 || true)
    if [ -n "$sonda" ] && xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -qiw "$(printf '0x%x' "$sonda")"; then
      listo=1
      break
    fi
    sleep 0.1
  done
  kill "$pidS" 2>/dev/null || true
  wait "$pidS" 2>/dev/null || true
  [ -n "$listo" ] && break
done
[ -n "$listo" ] || { echo "openbox never managed a window"; cat "$carpeta/openbox.log"; exit 1; }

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
# The frame of a window as openbox drew it: x y width height. (xwininfo, as
# xdotool adds the frame's offset to a reparented window's position.)
marco() {
  read -r izq der arr aba <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | tr -dc '0-9 ' | xargs)"
  info=$(xwininfo -id "$1")
  x=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
  w=$(awk '/^ *Width:/ { print $NF }' <<<"$info")
  h=$(awk '/^ *Height:/ { print $NF }' <<<"$info")
  echo $((x - izq)) $((y - arr)) $((w + izq + der)) $((h + arr + aba))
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
acciones=$(xprop -id "$principal" _NET_WM_ALLOWED_ACTIONS)
echo "$acciones"
case $acciones in
  *_NET_WM_ACTION_CLOSE*) ;;
  *) echo "the window cannot be closed from its title bar"; exit 1 ;;
esac
case $acciones in
  *MINIMIZE* | *MAXIMIZE*) echo "the window has a minimise or maximise button"; exit 1 ;;
esac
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
