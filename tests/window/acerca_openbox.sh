#!/usr/bin/env bash
# Starts the real program under a window manager (openbox) on a virtual X
# display and checks that the About message of the start opens centred over
# the window, which the window manager places only once it is mapped.
# Usage: acerca_openbox.sh PROGRAM   (status 77: skipped)
set -euo pipefail
programa=$1
for h in Xvfb openbox xdotool xmessage xprop; do
  command -v "$h" >/dev/null || { echo "skipped: $h is not installed"; exit 77; }
done
carpeta=$(mktemp -d)
pidX="" pidW="" pidP="" pidS=""
fin() {
  for p in $pidS $pidP $pidW $pidX; do kill "$p" 2>/dev/null || true; done
  rm -rf "$carpeta"
}
trap fin EXIT

# -noreset: a reset as a short-lived client leaves would close the
# connections of clients still starting.
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$carpeta/pantalla" 2>"$carpeta/xvfb.log" &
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

ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" XDG_RUNTIME_DIR=$carpeta \
  "$programa" >"$carpeta/programa.log" 2>&1 &
pidP=$!

# The window is 614 pixels wide; the box is the other window with the title.
principal="" caja=""
for _ in $(seq 200); do
  principal="" caja=""
  for w in $(xdotool search --onlyvisible --name '^Conchwright$' 2>/dev/null || true); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    if [ "$WIDTH" -eq 614 ]; then principal=$w; else caja=$w; fi
  done
  [ -n "$principal" ] && [ -n "$caja" ] && break
  sleep 0.1
done
[ -n "$principal" ] && [ -n "$caja" ] || { echo "no window with its About box"; cat "$carpeta/programa.log"; exit 1; }
centro() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
}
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
