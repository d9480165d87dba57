# A Shell as a value: its .conch description, pickling, copies, equality, the
# version, and a sweep that Ctrl+C stops between two shells.
import copy
import json
import os
import pickle
import signal
import threading
import time

import numpy as np
import pytest

import conchwright
from conftest import EJEMPLOS, cli, corre_cli, salida_cli


def test_a_conch_loads_as_the_shell_its_keys_say(tmp_path):
    ruta = tmp_path / "whelk.conch"
    ruta.write_text('{"conchwright": 1, "D": 0.1, "W": 4, "T": 2.5, "S": 1.1,\n'
                    ' "revolutions": 6, "resolution": 20, "rings": 24}')
    cargada = conchwright.Shell.load(ruta)
    assert cargada == conchwright.Shell(D=0.1, W=4, T=2.5, S=1.1, revolutions=6, resolution=20,
                                        rings=24)
    # The keywords replace the file's values, as for a .vel.
    assert conchwright.Shell.load(ruta, W=5).W == 5
    # The command line draws the same mesh from the same file.
    cli("export", ruta, "--solid", "-o", tmp_path / "x.stl")
    v, f, _ = cargada.mesh(kind="solid")
    assert len(f) > 0 and (tmp_path / "x.stl").stat().st_size == 84 + 50 * len(f)


def test_to_dict_is_the_description_and_save_writes_it(tmp_path):
    concha = conchwright.Shell(W=2, D=0.3, rings=29, model="raup")
    assert concha.to_dict() == {"conchwright": 1, "model": "raup", "D": 0.3, "W": 2, "T": 0,
                                "S": 1, "revolutions": 1, "resolution": 15, "rings": 29,
                                "hand": "left", "section": {"kind": "ellipse"}}
    concha.save(tmp_path / "s.conch")
    assert json.loads((tmp_path / "s.conch").read_text()) == concha.to_dict()
    assert conchwright.Shell.load(tmp_path / "s.conch") == concha
    # A .vel holds no Raup shell: refused, naming what it would lose, nothing written.
    with pytest.raises(ValueError) as e:
        concha.save(tmp_path / "s.vel")
    assert str(e.value) == (f"{tmp_path / 's.vel'}: a .vel file holds only the native model's "
                            "seven values: it would lose model raup; save a .conch")
    assert not (tmp_path / "s.vel").exists()


def test_a_bad_conch_names_its_key(tmp_path):
    ruta = tmp_path / "bad.conch"
    ruta.write_text('{"conchwright": 1, "W": "3"}')
    with pytest.raises(ValueError) as e:
        conchwright.Shell.load(ruta)
    assert str(e.value) == f"{ruta}: W: a number, not a string"
    assert type(e.value) is ValueError


def test_shells_pickle_copy_and_compare_by_value():
    concha = conchwright.Shell(W=3, T=2, revolutions=4, rings=36, orientation=(30, 20, 10))
    for otra in (pickle.loads(pickle.dumps(concha)), copy.copy(concha), copy.deepcopy(concha)):
        assert otra == concha and otra is not concha
        assert repr(otra) == repr(concha)
        np.testing.assert_array_equal(otra.rings(), concha.rings())
    assert concha != conchwright.Shell(W=3, T=2, revolutions=4, rings=36)
    assert conchwright.Shell(W=2) == conchwright.Shell(W=2.0)
    assert conchwright.Shell(W=2) != conchwright.Shell(W=2, model="raup")


def test_the_version_is_the_programs():
    assert f"conchwright-cli {conchwright.__version__}\n" == salida_cli("--version")


def test_the_docstring_gives_the_controls_ranges():
    # The ranges as the command line's usage states them.
    uso = salida_cli("render", "--help")
    for nombre, rango in [("D", "0..1.5"), ("W", "1..10000"), ("T", "0..10"), ("S", "0..2")]:
        assert f"{nombre} {rango}" in conchwright.Shell.__doc__
        assert rango in uso
    assert "W 1..1000000" in conchwright.Shell.__doc__  # Raup's


def test_ctrl_c_stops_a_sweep_between_shells():
    # 90000 shells: minutes of work, stopped within a second of the signal.
    temporizador = threading.Timer(0.5, lambda: os.kill(os.getpid(), signal.SIGINT))
    inicio = time.monotonic()
    temporizador.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            conchwright.sweep({"W": (1.5, 100, 300), "D": (0, 0.9, 300)}, jobs=2)
    finally:
        temporizador.cancel()
    assert time.monotonic() - inicio < 5
    # The module is usable at once after it.
    assert len(conchwright.sweep({"W": (1.5, 3, 2)})["W"]) == 2


def test_pattern_is_the_flat_pattern_the_command_line_draws(tmp_path):
    concha = conchwright.Shell(revolutions=2)
    c = concha.pattern(preset="chevrons", seed=5)
    # The preset's 300 rows a revolution, 240 cells, two species.
    assert c.shape == (600, 240, 2) and c.dtype == np.float32
    assert np.array_equal(c, concha.pattern(preset="chevrons", seed=5))
    assert not np.array_equal(c, concha.pattern(preset="chevrons", seed=6))
    # A still system keeps its start in every cell and ring.
    ruta = tmp_path / "quieto.conch"
    ruta.write_text('{"conchwright": 1, "pattern": {"production": 0, "decay_a": 0, "decay_b": 0,'
                    ' "diffusion_a": 0, "diffusion_b": 0, "fluctuation": 0, "start_a": 0.75,'
                    ' "start_b": 3, "rows": 4}}')
    q = conchwright.Shell.load(ruta).pattern()
    assert q.shape == (4, 240, 2)
    assert np.all(q[:, :, 0] == np.float32(0.75)) and np.all(q[:, :, 1] == np.float32(3))
    with pytest.raises(ValueError, match="no pattern"):
        concha.pattern()
    with pytest.raises(ValueError, match="no pattern"):
        concha.pattern(preset="zebra")


def test_a_sweep_steps_a_path_and_measures_the_pattern(tmp_path):
    # A still system keeps its start: pigmented where start_a is above half
    # the scale, and no stripes at all.
    ruta = tmp_path / "quieto.conch"
    ruta.write_text('{"conchwright": 1, "pattern": {"production": 0, "decay_a": 0, "decay_b": 0,'
                    ' "diffusion_a": 0, "diffusion_b": 0, "fluctuation": 0, "scale": 1,'
                    ' "rows": 4}}')
    quieto = conchwright.Shell.load(ruta)
    r = conchwright.sweep({"pattern.start_a": (0.25, 0.75, 2)}, shell=quieto)
    assert list(r["pattern.start_a"]) == [0.25, 0.75]
    assert list(r["pattern_pigmented"]) == [0, 1]
    assert np.all(np.isnan(r["pattern_wavelength"])) and np.all(np.isnan(r["pattern_angle"]))
    assert quieto.pattern_measures()["pigmented"] == 1
    with pytest.raises(ValueError, match=r"vary\[pattern.cells\]: a whole number"):
        conchwright.sweep({"pattern.cells": (10, 21, 3)}, shell=quieto)
    with pytest.raises(ValueError, match="no pattern"):
        conchwright.Shell().pattern_measures()


@pytest.mark.parametrize("kwargs, args", [
    (dict(hand="right", ribs=(12, 0.1), cords=8),
     ["--hand", "right", "--ribs", "12,0.1", "--cords", "8"]),
    (dict(model="raup", W=2, ribs=20), ["--model", "raup", "-W", "2", "--ribs", "20"]),
    (dict(model="tube", C=0.3, length=20, hand="right", cords=(6, -0.05)),
     ["--model", "tube", "-C", "0.3", "--length", "20", "--hand", "right", "--cords", "6,-0.05"]),
])
def test_hand_ribs_and_cords_are_the_command_lines(tmp_path, kwargs, args):
    conchwright.Shell(**kwargs).save(str(tmp_path / "a.conch"))
    cli("save", *args, "-o", tmp_path / "b.conch")
    assert (tmp_path / "a.conch").read_text() == (tmp_path / "b.conch").read_text()


@pytest.mark.parametrize("kwargs, text", [
    (dict(hand="up"), "hand is left or right, not 'up'"),
    (dict(ribs=1.5), "ribs=(1.5): a whole count 0..1000"),
    (dict(cords=(4, 2)), "cords=(4, 2): a whole count 0..1000 and a height -1..1"),
    (dict(ribs=(1, 2, 3)), "ribs: a count, or (count, height)"),
    (dict(ribs="12"), "ribs: a count, or (count, height), not a string"),
])
def test_a_bad_hand_or_ornament_is_named(kwargs, text):
    with pytest.raises(ValueError) as e:
        conchwright.Shell(**kwargs)
    assert text in str(e.value)
