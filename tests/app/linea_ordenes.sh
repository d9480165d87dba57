#!/usr/bin/env bash
# conchwright's own command line: --help and --version print and end with no
# display at all; a bad command line gets one GNU-style line and status 2
# before any window opens, with or without a display; without one the window
# says that it needs one, and how to get one, with status 1.
# Usage: linea_ordenes.sh PATH/TO/conchwright VERSION
set -uo pipefail
programa=$1 version=$2
fallos=0
# A session's own folder, as a desktop gives one; Qt warns without it.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

esc=$'\e' # shown as \x1B, never sent to the terminal (? stands for the backslash)
# name | display (none: no DISPLAY and no Qt platform; unreachable: a DISPLAY
# that no server answers) | arguments | status | stdout | stderr
while IFS='|' read -r nombre pantalla args codigo salida error; do
  read -ra a <<<"$args"
  if [ "$pantalla" = none ]; then
    entorno=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
  elif [ "$pantalla" = unreachable ]; then
    entorno=(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:987)
  else
    entorno=(env QT_QPA_PLATFORM=offscreen)
  fi
  out=$(timeout 20 "${entorno[@]}" "$programa" "${a[@]}" 2>/tmp/linea_ordenes.$$)
  c=$?
  err=$(cat /tmp/linea_ordenes.$$)
  printf -v error '%b' "$error" # the table writes line breaks as \n
  rm -f /tmp/linea_ordenes.$$
  fallo=""
  [ "$c" -eq "$codigo" ] || fallo+=" status $c, expected $codigo;"
  [[ "$out" == $salida ]] || fallo+=" stdout [$out];"
  [[ "$err" == $error ]] || fallo+=" stderr [$err];"
  if [ -n "$fallo" ]; then
    echo "FAIL $nombre:$fallo"
    fallos=1
  else
    echo "ok   $nombre"
  fi
done <<END
help without a display|none|--help|0|Usage: conchwright *FILE.vel*--help*--version*|
short help|none|-h|0|Usage: conchwright *|
help after a file|none|shell.vel --help|0|Usage: conchwright *|
version without a display|none|--version|0|conchwright $version|
unknown long option|offscreen|--bogus|2||conchwright: unrecognized option '--bogus'\\nTry 'conchwright --help' for more information.
unknown short option|offscreen|-x|2||conchwright: unrecognized option '-x'\\nTry 'conchwright --help' for more information.
an option with ESC|offscreen|--a${esc}b|2||conchwright: unrecognized option '--a?x1Bb'\\nTry 'conchwright --help' for more information.
two files|offscreen|a.vel b.vel|2||conchwright: extra operand 'b.vel'\\nTry 'conchwright --help' for more information.
unknown option without a display|none|--bogus|2||conchwright: unrecognized option '--bogus'\\nTry 'conchwright --help' for more information.
two files without a display|none|a.vel b.vel|2||conchwright: extra operand 'b.vel'\\nTry 'conchwright --help' for more information.
a Qt option takes its value|none|-style Fusion a.vel --reverse b.vel|2||conchwright: extra operand 'b.vel'\\nTry 'conchwright --help' for more information.
a Qt option with two dashes|none|--platform offscreen -x|2||conchwright: unrecognized option '-x'\\nTry 'conchwright --help' for more information.
a Qt option without its value|none|a.vel -style|2||conchwright: option '-style' requires an argument\\nTry 'conchwright --help' for more information.
a dash-named file after --|none|-- -a.vel -b.vel|2||conchwright: extra operand '-b.vel'\\nTry 'conchwright --help' for more information.
a file without a display|none|shell.vel|1||conchwright: no display to open the window on (DISPLAY is not set)\\nThe window needs a display*xvfb-run*conchwright-cli*
no file without a display|none||1||conchwright: no display to open the window on*
a display no server answers|unreachable|shell.vel|1||conchwright: cannot open display ':987'\\nThe window needs a display*xvfb-run*conchwright-cli*
-display goes before DISPLAY|none|-display :986 shell.vel|1||conchwright: cannot open display ':986'*
END
exit "$fallos"
