# What the module's tests share: the command line to compare with, run as a
# user runs it, and the readers of its files.
import os
import pathlib
import subprocess

import numpy as np

RAIZ = pathlib.Path(__file__).resolve().parents[2]
EJEMPLOS = RAIZ / "examples"


def programa():
    # Set by the test runner; a missing program is a failure, never a skip.
    ruta = os.environ.get("CONCHA_CLI")
    assert ruta and os.access(ruta, os.X_OK), "CONCHA_CLI must name conchwright-cli"
    return ruta


def corre_cli(*args):
    """conchwright-cli with args: (exit status, its message without the program's name)."""
    r = subprocess.run([programa(), *map(str, args)], capture_output=True, text=True,
                       env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
    linea = r.stderr.splitlines()[0] if r.stderr else ""
    return r.returncode, linea.removeprefix("conchwright-cli: ")


def salida_cli(*args):
    """What conchwright-cli with args prints on standard output; it must succeed."""
    r = subprocess.run([programa(), *map(str, args)], capture_output=True, text=True)
    assert r.returncode == 0, r.stderr
    return r.stdout


def cli(*args):
    estado, mensaje = corre_cli(*args)
    assert estado == 0, mensaje


def lee_obj(ruta):
    """The v lines of an OBJ file as float32 (N, 3), read as any OBJ reader reads them."""
    filas = [l.split()[1:4] for l in pathlib.Path(ruta).read_text().splitlines()
             if l.startswith("v ")]
    return np.array(filas, dtype=np.float32)


STL = np.dtype([("normal", "<f4", 3), ("v", "<f4", (3, 3)), ("attr", "<u2")])


def lee_stl(ruta):
    """The facets of a binary STL: 80 bytes of header, the count, 50 bytes a facet."""
    datos = pathlib.Path(ruta).read_bytes()
    n = int(np.frombuffer(datos, "<u4", 1, 80)[0])
    assert len(datos) == 84 + 50 * n
    return np.frombuffer(datos, STL, n, 84)
