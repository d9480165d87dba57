# The module against conchwright-cli: the same grids, meshes, pictures, files
# and messages, read back from the program's own files with NumPy and Pillow.
import csv
import io
import math
import os
import subprocess
import sys
import threading

import numpy as np
import pytest
from PIL import Image

import conchwright
from conftest import EJEMPLOS, cli, corre_cli, lee_obj, lee_stl, salida_cli

# Each shell twice: as the module's keywords and as the command line's options.
CONCHAS = {
    "start-up": ({}, []),
    "spire": (dict(W=3, T=2, revolutions=4, rings=36),
              ["-W", "3", "-T", "2", "--revolutions", "4", "--rings", "36"]),
    "part-ring": (dict(D=0.25, W=2.5, S=0.6, resolution=7.5, rings=29),
                  ["-D", "0.25", "-W", "2.5", "-S", "0.6", "--resolution", "7.5",
                   "--rings", "29"]),
    "raup": (dict(W=2, D=0.3, T=1.5, S=0.8, revolutions=3, model="raup"),
             ["-W", "2", "-D", "0.3", "-T", "1.5", "-S", "0.8", "--revolutions", "3",
              "--model", "raup"]),
    "largest": (dict(W=3, T=2, revolutions=10, rings=150, resolution=40),
                ["-W", "3", "-T", "2", "--revolutions", "10", "--rings", "150",
                 "--resolution", "40"]),
}


def concha(nombre):
    return conchwright.Shell(**CONCHAS[nombre][0])


@pytest.mark.parametrize("nombre", ["start-up", "spire", "part-ring", "raup", "largest"])
def test_rings_are_the_grid_the_obj_export_writes(nombre, tmp_path):
    cli("export", *CONCHAS[nombre][1], "-o", tmp_path / "x.obj")
    anillos = concha(nombre).rings()
    assert anillos.dtype == np.float64 and anillos.flags.c_contiguous
    # The OBJ surface holds every grid point, ring by ring, scaled as the
    # 3D Studio file is: a single s = 50 / (largest extent + 0.01), taken from
    # the unturned grid, then each coordinate rounded to a single; a Y-up
    # format stands the shell up as the picture shows it, (x, -y, -z).
    extension = np.ptp(anillos.reshape(-1, 3), axis=0).max()
    s = np.float32(50 / (extension + 0.01))
    esperado = (np.float64(s) * anillos.reshape(-1, 3)).astype(np.float32) * [1, -1, -1]
    np.testing.assert_array_equal(lee_obj(tmp_path / "x.obj"), esperado)


def test_rings_shape_follows_the_counts():
    # 29 rings a revolution: the angle step 360 / 29 is kept as a single, so
    # the count comes out as 28.999998 and rings 0..28 are made; a resolution
    # of 7.5 gives points 0..7.
    assert concha("part-ring").rings().shape == (29, 8, 3)
    assert concha("largest").rings().shape == (1501, 41, 3)


MALLAS = {
    "surface": (dict(), []),
    "surface-60mm": (dict(size=60), ["--size", "60"]),
    "solid": (dict(kind="solid", size=60), ["--solid", "--size", "60"]),
    "wall": (dict(kind="wall", thickness=0.2, size=60), ["--wall", "0.2", "--size", "60"]),
    "wall-default": (dict(kind="wall"), ["--wall", "0.1"]),
    # 66 mm long: the largest shell's box is then 60 mm tall, as it was sized before.
    "solid-upright": (dict(kind="solid", size=66, pose="upright", min_feature=1),
                      ["--solid", "--size", "66", "--pose", "upright", "--min-feature", "1"]),
}


@pytest.mark.parametrize("malla", MALLAS)
@pytest.mark.parametrize("nombre", ["spire", "largest"])
def test_mesh_is_the_stl_export(nombre, malla, tmp_path):
    kw, args = MALLAS[malla]
    cli("export", *CONCHAS[nombre][1], *args, "-o", tmp_path / "x.stl")
    facetas = lee_stl(tmp_path / "x.stl")
    v, f, n = concha(nombre).mesh(**kw)
    assert (v.dtype, f.dtype, n.dtype) == (np.float32, np.uint32, np.float32)
    assert v.shape == n.shape and v.shape[1] == 3 and f.shape == (len(facetas), 3)
    np.testing.assert_array_equal(v[f], facetas["v"])
    # Unit vertex normals on the outer side of the faces around them, nearly
    # all of the area (slivers at the apex and rims by a cap may lean either way).
    np.testing.assert_allclose(np.linalg.norm(n, axis=1), 1, atol=1e-5)
    w = v.astype(np.float64)
    cara = np.cross(w[f[:, 1]] - w[f[:, 0]], w[f[:, 2]] - w[f[:, 0]])
    fuera = np.einsum("ij,ij->i", cara, n[f].sum(axis=1)) > 0
    area = np.linalg.norm(cara, axis=1)
    assert area[fuera].sum() > 0.99 * area.sum()


def test_mesh_arrays_share_one_buffer_without_copies():
    v, f, n = concha("largest").mesh()
    assert not v.flags.owndata and v.base is f.base is n.base
    assert v.flags.c_contiguous and f.flags.c_contiguous and n.flags.c_contiguous


def test_export_and_save_write_the_command_lines_bytes(tmp_path):
    s = conchwright.Shell.load(EJEMPLOS / "whelk.vel", T=3)
    # The same names in two folders: a file names its object after its stem.
    py, uno = tmp_path / "py", tmp_path / "cli"
    py.mkdir(), uno.mkdir()
    for nombre, kw, args in [("x.ply", {}, []), ("x.3ds", {}, []),
                             ("x.glb", dict(size=60), ["--size", "60"]),
                             ("x.3mf", dict(kind="wall", size=60, pose="upright"),
                              ["--wall", "0.1", "--size", "60", "--pose", "upright"])]:
        s.export(py / nombre, **kw)
        cli("export", EJEMPLOS / "whelk.vel", "-T", "3", *args, "-o", uno / nombre)
        assert (py / nombre).read_bytes() == (uno / nombre).read_bytes(), nombre
    s.save(py / "x.vel")
    cli("save", EJEMPLOS / "whelk.vel", "-T", "3", "-o", uno / "x.vel")
    assert (py / "x.vel").read_bytes() == (uno / "x.vel").read_bytes()
    assert conchwright.Shell.load(py / "x.vel").T == 3


PINTURAS = {
    "wire": (dict(), []),
    "wire-overlays": (dict(size=200, mode="triangles", spiral=True, axis=True),
                      ["--size", "200", "--mode", "triangles", "--spiral", "--axis"]),
    "shaded": (dict(size=250, style="shaded", background="#203040", color="steelblue"),
               ["--size", "250", "--style", "shaded", "--background", "#203040",
                "--color", "steelblue"]),
}


def png(ruta):
    return np.asarray(Image.open(ruta).convert("RGBA"))


@pytest.mark.parametrize("pintura", PINTURAS)
def test_render_is_the_cli_png_decoded(pintura, tmp_path):
    kw, args = PINTURAS[pintura]
    s = conchwright.Shell(W=3, T=2, revolutions=4, rings=36, orientation=(330, 20, 0))
    cli("render", *CONCHAS["spire"][1], "--orientation", "330", "20", "0", *args,
        "-o", tmp_path / "x.png")
    imagen = s.render(**kw)
    assert imagen.dtype == np.uint8 and imagen.shape == (imagen.shape[0], imagen.shape[0], 4)
    np.testing.assert_array_equal(imagen, png(tmp_path / "x.png"))


def filas_csv(texto):
    """The CLI's CSV rows as dicts of their fields' texts, read by Python's csv module."""
    return list(csv.DictReader(io.StringIO(texto)))


def igual_al_texto(valor, texto):
    # The command's text read as a number, NaN for an empty field, or the word.
    if texto == "":
        return isinstance(valor, float) and math.isnan(valor)
    try:
        return valor == float(texto)
    except ValueError:
        return valor == texto


MEDIDAS = {
    "native": (dict(W=3, T=2, revolutions=3, rings=36), dict(),
               ["-W", "3", "-T", "2", "--revolutions", "3", "--rings", "36"]),
    "native-wall-60mm": (dict(W=3, T=2, revolutions=3, rings=36), dict(wall=0.2, size=60),
                         ["-W", "3", "-T", "2", "--revolutions", "3", "--rings", "36",
                          "--wall", "0.2", "--size", "60"]),
    "raup-coarse": (dict(W=2, D=0.4, revolutions=2, model="raup"), dict(accuracy=1e-3),
                    ["-W", "2", "-D", "0.4", "--revolutions", "2", "--model", "raup",
                     "--accuracy", "0.001"]),
}


@pytest.mark.parametrize("caso", MEDIDAS)
def test_measure_is_the_cli_row(caso):
    concha_kw, kw, args = MEDIDAS[caso]
    (fila,) = filas_csv(salida_cli("measure", *args))
    medidas = conchwright.Shell(**concha_kw).measure(**kw)
    assert list(medidas) == list(fila)
    for columna, texto in fila.items():
        assert igual_al_texto(medidas[columna], texto), (columna, medidas[columna], texto)


def test_sweep_is_the_cli_sweep():
    concha = conchwright.Shell(T=1, revolutions=2, rings=24)
    columnas = conchwright.sweep({"W": (1.5, 100, 4, "log"), "D": (0, 0.6, 3)}, shell=concha,
                                 model="raup", jobs=2)
    filas = filas_csv(salida_cli("sweep", "-T", "1", "--revolutions", "2", "--rings", "24",
                                 "--vary", "W", "1.5", "100", "4", "--vary", "D", "0", "0.6", "3",
                                 "--log", "W", "--model", "raup", "-o", "-"))
    assert list(columnas) == list(filas[0]) and len(filas) == 12
    assert columnas["W"].dtype == np.float64 and columnas["coiling"].dtype.kind == "U"
    for nombre, columna in columnas.items():
        assert len(columna) == 12
        for valor, fila in zip(columna, filas):
            assert igual_al_texto(valor.item(), fila[nombre]), (nombre, valor, fila[nombre])
    marco = conchwright.sweep({"W": (1.5, 100, 4, "log"), "D": (0, 0.6, 3)}, shell=concha,
                              model="raup", as_frame=True)
    assert list(marco.columns) == list(columnas) and len(marco) == 12
    np.testing.assert_array_equal(marco["volume"].to_numpy(), columnas["volume"])



def test_a_sweep_runs_on_the_cpus_the_process_may_use():
    # On one CPU of the machine's many: the sweep starts no thread of its own.
    # The threads are counted from a timer's handler, which the sweep runs
    # between two shells.
    prueba = """
import os, signal
os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})
import conchwright
antes = len(os.listdir("/proc/self/task"))
mayor, veces = [0], [0]
def cuenta(*_):
    mayor[0] = max(mayor[0], len(os.listdir("/proc/self/task")))
    veces[0] += 1
signal.signal(signal.SIGALRM, cuenta)
signal.setitimer(signal.ITIMER_REAL, 0.005, 0.005)
conchwright.sweep({"W": (1.5, 100, 60), "D": (0, 0.9, 30)})
signal.setitimer(signal.ITIMER_REAL, 0)
print(antes, mayor[0], veces[0])
"""
    assert len(os.sched_getaffinity(0)) > 1, "the test needs two CPUs"
    r = subprocess.run([sys.executable, "-c", prueba], capture_output=True, text=True, check=True)
    antes, mayor, veces = map(int, r.stdout.split())
    assert veces > 2 and mayor == antes

# Each bad call, the message that names the module's own keyword, and the
# command line that is refused for the same reason (its words after the
# option's name are the same where both have them).
MALOS = {
    "W below its range": (lambda: conchwright.Shell(W=0),
                          "W=0: 0 is outside W's range 1..10000", ["export", "-W", "0"]),
    "D not a number": (lambda: conchwright.Shell(D=float("nan")),
                       "D=nan: nan is outside D's range 0..1.5", None),
    "revolutions above": (lambda: conchwright.Shell(revolutions=11.5),
                          "revolutions=11.5: 11.5 is outside Revolutions's range 1..10",
                          ["export", "--revolutions", "11.5"]),
    "rings below": (lambda: conchwright.Shell(rings=3),
                    "rings=3: angle step 120 gives 3 rings per revolution, outside Rings/Rev.'s "
                    "range 4..360", ["export", "--rings", "3"]),
    "orientation": (lambda: conchwright.Shell(orientation=(0, 400, 0)),
                    "orientation=(0, 400, 0): 400 is outside the orientation range 0..360",
                    ["export", "--orientation", "0", "400", "0"]),
    "picture too large": (lambda: conchwright.Shell().render(size=5000),
                          "size needs a whole number of pixels from 16 to 4096, not 5000", None),
    "unknown style": (lambda: conchwright.Shell().render(style="glossy"),
                      "style is wire or shaded, not 'glossy'", None),
    "colour of the other style": (lambda: conchwright.Shell().render(color="red"),
                                  "color applies to style='shaded' only", None),
    "wall too thick": (lambda: conchwright.Shell().mesh(kind="wall", thickness=1.5),
                       "thickness needs a fraction above 0 and below 1, not 1.5", None),
    "unknown kind": (lambda: conchwright.Shell().mesh(kind="hollow"),
                     "kind is surface, solid or wall, not 'hollow'", None),
    "unknown mesh format": (lambda: conchwright.Shell().mesh(format="dxf"),
                            "format is one of stl, obj, ply, glb, 3mf, 3ds, not 'dxf'", None),
    "solid of a ring that does not close": (
        lambda: conchwright.Shell(resolution=7.5).mesh(kind="solid"), None,
        ["export", "--resolution", "7.5", "--solid"]),
    "unknown format": (lambda: conchwright.Shell().export("x.dxf"),
                       "export writes a .3ds, .stl, .obj, .ply, .glb or .3mf file, not x.dxf",
                       None),
    "W beyond Raup's range": (lambda: conchwright.Shell(W=2e6, model="raup"),
                              "W=2000000: 2000000 is outside W's range 1..1000000 in Raup's model",
                              ["export", "-W", "2000000", "--model", "raup"]),
    "unknown model": (lambda: conchwright.Shell(model="lamarck"),
                      "model is native, raup or tube, not 'lamarck'", None),
    "accuracy too coarse": (lambda: conchwright.Shell().measure(accuracy=0.5),
                            "accuracy needs a relative accuracy from 1e-12 to 0.1, not 0.5", None),
    "a bad cell of a sweep": (lambda: conchwright.sweep({"W": (0.5, 3, 3)}), None,
                              ["sweep", "--vary", "W", "0.5", "3", "3"]),
    "a sweep's N not whole": (lambda: conchwright.sweep({"W": (1, 3, 2.5)}),
                              "vary[W]: N is a whole number, not 2.5", None),
    "a sweep's unknown axis": (lambda: conchwright.sweep({"X": (1, 3, 2)}),
                               "vary[X]: the name is one of D W T S revolutions resolution rings",
                               None),
    "a sweep too large": (lambda: conchwright.sweep({"W": (1, 3, 1000), "T": (0, 1, 1000),
                                                     "D": (0, 1, 1000)}),
                          "vary: 1000000000 shells, more than the 1000000 a sweep keeps in "
                          "memory; conchwright-cli sweep writes any number to a file", None),
    "an empty path": (lambda: conchwright.Shell.load(""), "path is empty", None),
    "a 200 MiB name": (lambda: conchwright.Shell.load("a" * (200 << 20)),
                       f"path is {200 << 20} characters long, longer than any path the system opens "
                       "(4095)", None),
}


@pytest.mark.parametrize("caso", MALOS)
def test_bad_values_raise_value_error_naming_the_keyword(caso, tmp_path):
    llamada, esperado, args = MALOS[caso]
    with pytest.raises(ValueError) as e:
        llamada()
    assert not isinstance(e.value, conchwright.CapacityError)
    assert type(e.value) is ValueError
    if esperado is not None:
        assert str(e.value) == esperado
    if args is None:
        return
    salida = {"export": tmp_path / "x.stl", "sweep": "-"}[args[0]]
    estado, mensaje = corre_cli(*args, "-o", salida)
    assert estado != 0
    if esperado is None:  # no option to name: the very same words
        assert str(e.value) == mensaje
    else:
        assert mensaje.split(": ", 1)[1] == esperado.split(": ", 1)[1]


def test_too_many_rings_raise_capacity_error(tmp_path):
    _, mensaje = corre_cli("export", "--revolutions", "10", "--rings", "151", "-o",
                           tmp_path / "x.stl")
    with pytest.raises(conchwright.CapacityError) as e:
        conchwright.Shell(revolutions=10, rings=151)
    assert str(e.value) == mensaje and isinstance(e.value, ValueError)
    conchwright.Shell(revolutions=10, rings=150)  # 1500 rings fit


def test_files_raise_os_error_and_bad_lines_value_error(tmp_path):
    falta = tmp_path / "missing.vel"
    _, mensaje = corre_cli("export", falta, "-o", tmp_path / "x.stl")
    with pytest.raises(OSError) as e:
        conchwright.Shell.load(falta)
    assert str(e.value) == mensaje
    with pytest.raises(OSError):
        conchwright.Shell().save(tmp_path / "no-folder" / "x.vel")
    with pytest.raises(OSError):
        conchwright.Shell().export(tmp_path)  # a folder
    # A value the W control cannot show is the file's fault, not the system's.
    malo = tmp_path / "bad.vel"
    malo.write_bytes(b"0.001\r\n0.5\r\n0\r\n1\r\n1\r\n15\r\n20\r\n")
    _, mensaje = corre_cli("export", malo, "-o", tmp_path / "x.stl")
    with pytest.raises(ValueError) as e:
        conchwright.Shell.load(malo)
    assert str(e.value) == mensaje and not isinstance(e.value, OSError)
    assert not (tmp_path / "x.stl").exists()


def test_two_threads_render_at_once():
    conchas = [conchwright.Shell(W=3, T=2, revolutions=4, rings=36, orientation=(330, 0, 0)),
               conchwright.Shell.load(EJEMPLOS / "nautilus.vel")]
    esperadas = [c.render(size=300, style="shaded") for c in conchas]
    assert not np.array_equal(*esperadas)
    salida = [[], []]
    salida_lista = threading.Barrier(2)

    def pinta(k):
        salida_lista.wait()
        for _ in range(4):
            salida[k].append(conchas[k].render(size=300, style="shaded"))

    hilos = [threading.Thread(target=pinta, args=(k,)) for k in range(2)]
    for h in hilos:
        h.start()
    for h in hilos:
        h.join()
    for k in range(2):
        assert len(salida[k]) == 4
        for imagen in salida[k]:
            np.testing.assert_array_equal(imagen, esperadas[k])


LARGAS = {
    "mesh": lambda: concha("largest").mesh(kind="wall", size=60),
    "sweep": lambda: conchwright.sweep({"W": (1.5, 1000, 20, "log"), "D": (0, 0.9, 10)},
                                       model="raup", jobs=1),
}


@pytest.mark.parametrize("llamada", LARGAS)
def test_a_long_call_lets_other_threads_run(llamada):
    # Another thread counts while this one is in a long call. Were the
    # interpreter's lock held through it, the counter could move only in the
    # switch interval around the call (0.1 ms here: a few thousand counts);
    # released, it counts through the whole call (some hundred thousand).
    conchwright.Shell().mesh()  # NumPy's first import, which lets threads run
    cuenta = 0
    sigue = True

    def cuenta_():
        nonlocal cuenta
        while sigue:
            cuenta += 1

    intervalo = sys.getswitchinterval()
    sys.setswitchinterval(1e-4)
    hilo = threading.Thread(target=cuenta_)
    hilo.start()
    try:
        antes = cuenta
        LARGAS[llamada]()
        durante = cuenta - antes
    finally:
        sigue = False
        hilo.join()
        sys.setswitchinterval(intervalo)
    assert durante > 100_000
