# conchwright.fit: a shell's points made here from Raup's closed form, moved
# and shaken, fitted back; input it refuses.
import math
import os
import subprocess

import numpy as np
import pytest

import conchwright


def puntos_de_concha(W, D, T, S, derecha, semilla=5):
    azar = np.random.default_rng(semilla)
    vueltas = math.log(60) / math.log(W)
    psi, theta = np.meshgrid(np.linspace(0.2 * 2 * math.pi * vueltas, 2 * math.pi * vueltas, 600),
                             np.linspace(0, 2 * math.pi, 40, endpoint=False))
    r = 0.25 * W ** (psi / (2 * math.pi))
    c = r * (1 + D) / (1 - D)
    rho = c + r * np.cos(theta)
    p = np.stack([rho * np.cos(psi), T * c + S * r * np.sin(theta),
                  (-1 if derecha else 1) * rho * np.sin(psi)], axis=-1).reshape(-1, 3)
    q, _ = np.linalg.qr(azar.normal(size=(3, 3)))
    p = p / np.ptp(p, axis=0).max() * 12 @ q.T + [3, -4, 5]
    return p + azar.normal(scale=0.005 * 12, size=p.shape), q


def test_a_shell_comes_back_to_its_values():
    p, q = puntos_de_concha(2.5, 0.15, 1.8, 1.1, derecha=False)
    shell, report = conchwright.fit(p)
    assert report["fit"] == "shell" and report["hand"] == "left"
    assert report["W"] == pytest.approx(2.5, rel=0.02)
    assert report["D"] == pytest.approx(0.15, abs=0.02)
    assert report["T"] == pytest.approx(1.8, rel=0.05)
    assert report["S"] == pytest.approx(1.1, rel=0.03)
    assert all(report[k + "_error"] > 0 for k in "WDTS")
    eje = np.array(report["axis"])
    assert abs(eje @ q[:, 1]) > math.cos(math.radians(1))
    assert shell.W == pytest.approx(report["W"], rel=1e-6)
    assert report["explained"] > 0.9


def test_too_few_points_or_a_bad_file_are_refused(tmp_path):
    with pytest.raises(ValueError, match="99 points, fewer than the 100"):
        conchwright.fit(np.zeros((99, 3)))
    with pytest.raises(ValueError, match=r"\(N, 3\)"):
        conchwright.fit(np.zeros((200, 2)))
    (tmp_path / "x.stl").write_bytes(b"\0" * 84)
    with pytest.raises(ValueError, match="no points"):
        conchwright.fit(tmp_path / "x.stl")


def test_a_photographs_outline_comes_back_to_what_its_view_shows(tmp_path):
    # A shaded picture drawn by the command line, from the front and from
    # the apex: the front fixes all four values, the apex only W.
    casos = [("apertural", "WDTS"), ("apical", "W")]
    for vista, fijos in casos:
        foto = tmp_path / (vista + ".png")
        subprocess.run([os.environ["CONCHA_CLI"], "render", "--model", "raup", "-W", "2.8", "-D",
                        "0.12", "-T", "2.2", "-S", "0.9", "--revolutions", "5", "--hand", "right",
                        "--resolution", "40", "--rings", "60", "--style", "shaded", "--view",
                        vista, "--size", "400", "-o", str(foto)], check=True)
        shell, report = conchwright.fit(outline=foto, view=vista)
        assert report["fit"] == "shell" and report["hand"] == "right"
        assert report["view"] == vista
        assert set(report["not_fixed"]) >= set("WDTS") - set(fijos)
        verdad = {"W": 2.8, "D": 0.12, "T": 2.2, "S": 0.9}
        for k in "WDTS":
            if k in fijos:
                tolerancia = {"W": 0.02 * 2.8, "D": 0.02, "T": 0.05 * 2.2, "S": 0.03 * 0.9}[k]
                assert abs(report[k] - verdad[k]) <= tolerancia, (vista, k, report[k])
            else:
                assert report[k] is None and report[k + "_error"] is None
        assert shell.W == pytest.approx(report["W"], rel=1e-6)


def test_an_outline_needs_its_view_and_no_points():
    with pytest.raises(ValueError, match="view="):
        conchwright.fit(outline="shell.png")
    with pytest.raises(ValueError, match="not both"):
        conchwright.fit(np.zeros((200, 3)), outline="shell.png", view="apical")
