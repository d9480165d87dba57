#!/usr/bin/env bash
# Starts the real program on a virtual X display, finds its window by its
# title, checks that the About message is over it, closes the message and
# checks that the window shows green lines on black; then that Ctrl+E opens
# File > Export from a text box, where X11's key bindings mean "end of line".
# Usage: arranque_xvfb.sh PROGRAM [FOLDER FOR THE SCREENSHOT]
set -euo pipefail
programa=$1
carpeta=${2:-$(mktemp -d)}
mkdir -p "$carpeta"

pidX="" pidP=""
fin() {
  [ -n "$pidP" ] && kill "$pidP" 2>/dev/null || true
  [ -n "$pidX" ] && kill "$pidX" 2>/dev/null || true
}
trap fin EXIT

# Xvfb picks a free display and writes its number once it accepts clients.
# Without -noreset it resets whenever its last client leaves, and closes a
# connection still being set up: the program, slow to start under load, then
# cannot connect while xdotool's short searches come and go.
rm -f "$carpeta/pantalla"
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$carpeta/pantalla" 2>"$carpeta/xvfb.log" &
pidX=$!
for _ in $(seq 100); do [ -s "$carpeta/pantalla" ] && break; sleep 0.1; done
[ -s "$carpeta/pantalla" ] || { echo "Xvfb did not start"; cat "$carpeta/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$carpeta/pantalla")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# Under AddressSanitizer: libxkbcommon-x11 hands strndup names that end at
# their length, not at a zero, which strict string checks read past.
ASAN_OPTIONS="${ASAN_OPTIONS:-}:strict_string_checks=0" \
  "$programa" >"$carpeta/programa.log" 2>&1 &
pidP=$!

# The window and, over it, the About box: both carry the title.
ventanas() { xdotool search --onlyvisible --name '^Conchwright$' 2>/dev/null || true; }
principal="" n=0
for _ in $(seq 200); do
  principal="" n=0
  for w in $(ventanas); do
    n=$((n + 1))
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" -eq 614 ] && principal=$w
  done
  [ -n "$principal" ] && [ "$n" -ge 2 ] && break
  sleep 0.1
done
[ -n "$principal" ] || { echo "no 614-pixel-wide window titled Conchwright"; cat "$carpeta/programa.log"; exit 1; }
[ "$n" -ge 2 ] || { echo "no About message over the window"; exit 1; }

# Its signals as the kernel holds them: a broken pipe and the file size limit
# ignored, hang-up and terminate caught to remove a pending temporary file.
# (An interrupt is not asked about: a background job starts with it ignored.)
senales() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$pidP/status"; }
con() { (( (16#$(senales "$1") >> ($2 - 1)) & 1 )); }
con SigIgn 13 && con SigIgn 25 || { echo "SIGPIPE or SIGXFSZ not ignored: $(senales SigIgn)"; exit 1; }
con SigCgt 1 && con SigCgt 15 || { echo "SIGHUP or SIGTERM not caught: $(senales SigCgt)"; exit 1; }

# The About box has the keyboard focus: Return presses its OK.
xdotool key Return
for _ in $(seq 50); do [ "$(ventanas | wc -l)" -eq 1 ] && break; sleep 0.1; done
[ "$(ventanas | wc -l)" -eq 1 ] || { echo "the About message did not close"; exit 1; }
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$principal")"
import -window root "$carpeta/xvfb.png"
cuenta() { # pixels of one colour inside the window
  convert "$carpeta/xvfb.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage \
    -format %c histogram:info:- | awk -v c="$1" '$0 ~ c { gsub(":", "", $1); print $1 }'
}
verde=$(cuenta '#00FF00')
negro=$(cuenta '#000000')
echo "window ${WIDTH}x${HEIGHT} at ${X},${Y}: ${verde:-0} green, ${negro:-0} black pixels"
[ "${verde:-0}" -gt 1000 ] || { echo "no green mesh"; exit 1; }
[ "${negro:-0}" -gt 100000 ] || { echo "no black drawing area"; exit 1; }
kill -0 "$pidP" || { echo "the program ended"; exit 1; }

# Tab from the drawing surface to the first text box, then Ctrl+E.
xdotool key Tab
sleep 0.2
xdotool key ctrl+e
dialogo=""
for _ in $(seq 50); do
  dialogo=$(xdotool search --onlyvisible --name '^Export\.\.\.$' 2>/dev/null | head -n1 || true)
  [ -n "$dialogo" ] && break
  sleep 0.1
done
[ -n "$dialogo" ] || { echo "Ctrl+E in a text box opened no Export dialog"; exit 1; }
echo "Ctrl+E in a text box opened File > Export"
