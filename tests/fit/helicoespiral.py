#!/usr/bin/python3
# A snail-like shell made apart from the program: a tube swept along a
# logarithmic helicospiral, its round section square to the centre line (not
# in the plane through the axis, as the program's model has it), written as
# a binary STL. Usage: helicoespiral.py OUT.stl [turns]
import struct
import sys

import numpy as np

W = 2.4            # growth of every length in one turn
b = np.log(W) / (2 * np.pi)
turns = float(sys.argv[2]) if len(sys.argv) > 2 else 4.5
rise = 1.6         # the centre line's drop along the axis per unit of its distance from it
k = 0.55           # the section's radius per unit of the centre line's distance from the axis

t = np.linspace(0, 2 * np.pi * turns, int(90 * turns) + 1)
a = np.exp(b * t)
# Right-handed (the axis is z, the apex at the origin, the whorls grow down).
centre = np.stack([a * np.cos(t), -a * np.sin(t), -rise * a], axis=1)
tangent = np.gradient(centre, t, axis=0)
tangent /= np.linalg.norm(tangent, axis=1)[:, None]
radial = np.stack([np.cos(t), -np.sin(t), np.zeros_like(t)], axis=1)
n1 = radial - (radial * tangent).sum(1)[:, None] * tangent
n1 /= np.linalg.norm(n1, axis=1)[:, None]
n2 = np.cross(tangent, n1)
u = np.linspace(0, 2 * np.pi, 48, endpoint=False)
pts = (centre[:, None, :] + k * a[:, None, None] *
       (np.cos(u)[None, :, None] * n1[:, None, :] + np.sin(u)[None, :, None] * n2[:, None, :]))
rings, per = pts.shape[0], pts.shape[1]
tris = []
for i in range(rings - 1):
    for j in range(per):
        p0, p1 = pts[i, j], pts[i, (j + 1) % per]
        q0, q1 = pts[i + 1, j], pts[i + 1, (j + 1) % per]
        tris += [(p0, p1, q1), (p0, q1, q0)]
with open(sys.argv[1], 'wb') as f:
    f.write(b'\0' * 80)
    f.write(struct.pack('<I', len(tris)))
    for tri in tris:
        f.write(struct.pack('<12f', 0, 0, 0, *tri[0], *tri[1], *tri[2]))
        f.write(b'\0\0')
