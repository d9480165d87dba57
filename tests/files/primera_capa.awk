# The area the first layer's extrusions cover, but the skirt's: each
# extruding move's length times the width PrusaSlicer gives it (;WIDTH).
/^M83/ { relativa = 1 }
/^M82/ { relativa = 0 }
/^;LAYER_CHANGE/ { capa++ }
/^;TYPE:/ { falda = ($0 ~ /Skirt/) }
/^;WIDTH:/ { sub(/^;WIDTH:/, ""); ancho = $0 + 0 }
/^G92/ { for (i = 2; i <= NF; i++) if ($i ~ /^E/) e = substr($i, 2) + 0 }
/^G[01] / {
  nx = x; ny = y; ne = e; hay = 0
  for (i = 2; i <= NF; i++) {
    if ($i ~ /^;/) break
    c = substr($i, 1, 1); v = substr($i, 2) + 0
    if (c == "X") nx = v; else if (c == "Y") ny = v; else if (c == "E") { hay = 1; ne = v }
  }
  sale = relativa ? (hay && ne > 0) : (hay && ne > e)
  if (capa == 1 && sale && !falda) area += sqrt((nx - x) ^ 2 + (ny - y) ^ 2) * ancho
  x = nx; y = ny; if (hay && !relativa) e = ne
}
END { printf "%.1f\n", area }
