# What the tests under openbox share: a virtual screen that openbox manages,
# the frame it draws round a window, and the buttons it gives one. Sourced
# by a script, which calls prepara first.

# Fails unless each tool is installed (these, and any named after FOTOS);
# then sets carpeta, a folder of the test's own, and fotos: FOTOS, or that.
prepara() {
  local h
  for h in Xvfb openbox xdotool xmessage xprop xwininfo import "${@:2}"; do
    command -v "$h" >/dev/null || { echo "$h is not installed (scripts/install-deps.sh installs it)"; exit 1; }
  done
  carpeta=$(mktemp -d)
  fotos=${1:-$carpeta}
  mkdir -p "$fotos"
  pidX="" pidW="" pidP="" pidS=""
}

# A virtual screen ANCHOxALTO with openbox managing it, ready once a probe
# window shows in its client list (it loses a window mapped before then).
# -noreset: a reset as a short-lived client leaves would close the
# connections of clients still starting.
pantalla() {
  rm -f "$carpeta/pantalla"
  Xvfb -displayfd 3 -noreset -screen 0 "$1x$2x24" -nolisten tcp 3>"$carpeta/pantalla" 2>"$carpeta/xvfb.log" &
  pidX=$!
  for _ in $(seq 100); do [ -s "$carpeta/pantalla" ] && break; sleep 0.1; done
  [ -s "$carpeta/pantalla" ] || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$(head -n1 "$carpeta/pantalla")"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
  XDG_RUNTIME_DIR=$carpeta HOME=$carpeta openbox >"$carpeta/openbox.log" 2>&1 &
  pidW=$!
  local listo=""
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
    pidS=""
    [ -n "$listo" ] && break
  done
  [ -n "$listo" ] || { echo "openbox never managed a window"; cat "$carpeta/openbox.log"; exit 1; }
}

# No minimise or maximise in the title bar of window $1 (openbox allows just
# what its buttons do).
sin_botones() {
  local acciones
  acciones=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  case $acciones in
    *_NET_WM_ACTION_CLOSE*) ;;
    *) echo "$2 cannot be closed from its title bar: $acciones"; exit 1 ;;
  esac
  case $acciones in
    *MINIMIZE* | *MAXIMIZE*) echo "$2 has a minimise or maximise button: $acciones"; exit 1 ;;
  esac
}
# The frame of a window as openbox drew it: x y width height.
marco() {
  read -r izq der arr aba <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | tr -dc '0-9 ' | xargs)"
  info=$(xwininfo -id "$1")
  x=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
  w=$(awk '/^ *Width:/ { print $NF }' <<<"$info")
  h=$(awk '/^ *Height:/ { print $NF }' <<<"$info")
  echo $((x - izq)) $((y - arr)) $((w + izq + der)) $((h + arr + aba))
}
