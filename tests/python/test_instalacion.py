# The README's way to install the module: a virtual environment that sees
# Debian's NumPy, and pip building from a copy of the checkout with no index
# and no network, then the installed module against conchwright-cli.
import os
import pathlib
import shutil
import subprocess
import sys

from conftest import RAIZ, cli

# What a fresh checkout has: no build folders, no pinned tools, no history.
FUERA = shutil.ignore_patterns("build*", "tools", ".git", "*.egg-info", "__pycache__")


def test_pip_installs_offline_into_a_venv(tmp_path):
    fuente = tmp_path / "conchwright"
    shutil.copytree(RAIZ, fuente, ignore=FUERA)
    entorno = tmp_path / "venv"
    subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", entorno], check=True)
    # No index and no configured wheel folder: everything must come from here.
    env = {k: v for k, v in os.environ.items() if not k.startswith(("PYTHON", "PIP_"))}
    env.update(PIP_NO_INDEX="1", PIP_CONFIG_FILE=os.devnull,
               CMAKE_BUILD_PARALLEL_LEVEL=os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4"))
    subprocess.run([entorno / "bin" / "pip", "install", "--no-build-isolation", "."],
                   cwd=fuente, env=env, check=True, capture_output=True)

    cli("export", "-W", "3", "-T", "2", "--solid", "--size", "60", "-o", tmp_path / "x.stl")
    prueba = f"""
import conchwright, numpy as np, sys
sys.path.insert(0, {str(pathlib.Path(__file__).parent)!r})
from conftest import lee_stl
assert conchwright.__file__.startswith({str(entorno)!r}), conchwright.__file__
v, f, n = conchwright.Shell(W=3, T=2).mesh(kind="solid", size=60)
np.testing.assert_array_equal(v[f], lee_stl({str(tmp_path / "x.stl")!r})["v"])
"""
    r = subprocess.run([entorno / "bin" / "python", "-c", prueba], cwd=tmp_path, env=env,
                       capture_output=True, text=True)
    assert r.returncode == 0, r.stderr

    # The notebook's kernel, installed the README's way, sees the venv's module
    # from Debian's Jupyter, which itself runs on /usr/bin/python3.
    casa = tmp_path / "home"
    casa.mkdir()
    env_jupyter = dict(env, HOME=str(casa))
    env_jupyter.pop("JUPYTER_DATA_DIR", None)
    subprocess.run([entorno / "bin" / "python", "-m", "ipykernel", "install", "--user", "--name",
                    "conchwright"], env=env_jupyter, check=True, capture_output=True)
    cuaderno = tmp_path / "kernel.ipynb"
    import nbformat
    nb = nbformat.v4.new_notebook()
    nb.cells = [nbformat.v4.new_code_cell("import conchwright\nprint(conchwright.__file__)")]
    nbformat.write(nb, cuaderno)
    r = subprocess.run(["/usr/bin/python3", "-m", "nbconvert", "--to", "notebook", "--execute",
                        "--ExecutePreprocessor.kernel_name=conchwright", "--output-dir",
                        str(tmp_path / "hecho"), str(cuaderno)], env=env_jupyter,
                       capture_output=True, text=True)
    assert r.returncode == 0, r.stderr[-3000:]
    hecho = nbformat.read(tmp_path / "hecho" / "kernel.ipynb", as_version=4)
    assert hecho.cells[0].outputs[0].text.startswith(str(entorno)), hecho.cells[0].outputs
