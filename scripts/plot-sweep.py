#!/usr/bin/python3
# Draws the coiling map of a W x D sweep (conchwright-cli sweep ... -o IN.csv)
# as a small PNG: each shell's `coiling` as a coloured cell, W on a log scale,
# with Raup's contact curve D = 1/W over it.
# Usage: scripts/plot-sweep.py IN.csv OUT.png
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np

entrada, salida = sys.argv[1], sys.argv[2]
with open(entrada, newline="") as f:
    filas = list(csv.DictReader(f))
ws = sorted({float(r["W"]) for r in filas})
ds = sorted({float(r["D"]) for r in filas})
clase = {"overlapping": 0, "touching": 1, "open": 2}
mapa = np.full((len(ds), len(ws)), np.nan)
for r in filas:
    mapa[ds.index(float(r["D"])), ws.index(float(r["W"]))] = clase[r["coiling"]]

fig, ax = plt.subplots(figsize=(4.6, 3.6), dpi=100)
colores = matplotlib.colors.ListedColormap(["#c9834f", "#202020", "#7fb3d5"])
# Cell edges halfway between the grid's values (geometric for W).
lw = np.log10(ws)
bordes_w = 10 ** np.concatenate(([lw[0] - (lw[1] - lw[0]) / 2], (lw[:-1] + lw[1:]) / 2,
                                 [lw[-1] + (lw[-1] - lw[-2]) / 2]))
bordes_d = np.concatenate(([ds[0] - (ds[1] - ds[0]) / 2], (np.array(ds[:-1]) + ds[1:]) / 2,
                           [ds[-1] + (ds[-1] - ds[-2]) / 2]))
ax.pcolormesh(bordes_w, bordes_d, mapa, cmap=colores, vmin=-0.5, vmax=2.5, shading="flat")
w = np.geomspace(ws[0], ws[-1], 400)
ax.plot(w, 1 / w, color="white", lw=1.2, ls="--", label="D = 1/W")
ax.set_xscale("log")
ax.set_xlim(bordes_w[0], bordes_w[-1])
ax.set_ylim(bordes_d[0], bordes_d[-1])
ax.set_xlabel("W (Raup)")
ax.set_ylabel("D (Raup)")
ax.set_title("coiling of planispiral shells, T 0, S 1", fontsize=10)
manos = [matplotlib.patches.Patch(color=colores(i), label=n) for n, i in clase.items()]
ax.legend(handles=manos + [ax.get_lines()[0]], loc="upper right", fontsize=8, facecolor="#9a9a9a",
          framealpha=0.95)
fig.tight_layout()
fig.savefig(salida)
