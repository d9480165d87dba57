"""The growing tube from Python: its keywords, its measures against the
closed forms of its radius, its refusals naming the keyword, and its .conch
read back by conchwright-cli."""

import math
import os
import subprocess

import pytest

import conchwright as cw

R0 = 0.25


@pytest.mark.parametrize("E, C, T, length", [
    (0, 0, 0, 20),          # a cylinder
    (0, 0.5, 0, 4 * math.pi),  # a whole torus of centre radius r / C
    (0.04, 0.3, 0.2, 30),   # a widening helix
])
def test_tube_volume_and_aperture_are_its_radius_closed_forms(E, C, T, length):
    s = cw.Shell(model="tube", E=E, C=C, T=T, length=length)
    assert (s.model, s.C) == ("tube", pytest.approx(C, rel=1e-7))
    m = s.measure()
    volume = (math.pi * R0**3 * length if E == 0
              else math.pi * R0**3 * math.expm1(3 * E * length) / (3 * E))
    assert m["tube_volume"] == pytest.approx(volume, rel=1e-6)
    assert m["aperture_width"] == pytest.approx(2 * R0 * math.exp(E * length), rel=1e-6)
    # No coiling axis, no earlier whorl.
    assert math.isnan(m["raup_D"]) and math.isnan(m["whorl_gap"])


@pytest.mark.parametrize("kwargs, error, text", [
    (dict(E=0.1), ValueError, 'E=0.1: a value of the tube model only; give model="tube"'),
    (dict(model="tube", D=0.2), ValueError,
     "D=0.2: not a value of the tube model, which grows by length"),
    (dict(model="tube", C=200), ValueError, "C=200: 200 is outside its range -100..100"),
    (dict(model="tube", length=1000, rings=10), cw.CapacityError,
     "a length of 1000 × 10 rings per unit = 10000 rings, more than the limit of 1500"),
])
def test_a_bad_keyword_is_named(kwargs, error, text):
    with pytest.raises(error) as e:
        cw.Shell(**kwargs)
    assert text in str(e.value)


def test_a_saved_tube_is_the_clis(tmp_path):
    s = cw.Shell(model="tube", E=0.02, C=0.3, T=-0.1, length=25, rings=6)
    s.save(str(tmp_path / "a.conch"))
    cli = os.environ["CONCHA_CLI"]
    subprocess.run([cli, "save", "--model", "tube", "-E", "0.02", "-C", "0.3", "-T", "-0.1",
                    "--length", "25", "--rings", "6", "-o", str(tmp_path / "b.conch")],
                   check=True)
    assert (tmp_path / "a.conch").read_text() == (tmp_path / "b.conch").read_text()
    assert cw.Shell.load(str(tmp_path / "a.conch")) == s


def test_profiles_are_lists_of_pairs_or_arrays(tmp_path):
    import numpy as np
    puntos = [[0, 0], [8, 0.9], [30, 0.9]]
    s = cw.Shell(model="tube", C=puntos, length=30)
    assert cw.Shell(model="tube", C=np.array(puntos), length=30) == s
    assert s.to_dict()["C"] == puntos
    s.save(str(tmp_path / "a.conch"))
    subprocess.run([os.environ["CONCHA_CLI"], "save", "--model", "tube", "--profile", "C",
                    "0:0,8:0.9,30:0.9", "--length", "30", "-o", str(tmp_path / "b.conch")],
                   check=True)
    assert (tmp_path / "a.conch").read_text() == (tmp_path / "b.conch").read_text()


@pytest.mark.parametrize("kwargs, text", [
    (dict(model="tube", C=[1, 2, 3]), "C: a number, or a profile of [l, value] rows"),
    (dict(model="tube", E=[[0, 1, 2], [1, 2, 3]]), "not shape (2, 3)"),
    (dict(model="tube", T=[[0, 0], [0, 1]]), "T's profile: l must increase, 0 after 0"),
    (dict(model="tube", C="0:0,8:1"), "C: a number, or a profile"),
    (dict(T=[[0, 0], [1, 1]]), 'T: a profile for the native model, which has none'),
])
def test_a_bad_profile_is_named(kwargs, text):
    with pytest.raises(ValueError) as e:
        cw.Shell(**kwargs)
    assert text in str(e.value)
