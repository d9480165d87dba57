# The morphospace notebook, run from its first cell to its last by
# jupyter-nbconvert on an IPython kernel, as a reader would run it.
import base64
import subprocess
import sys

import nbformat

from conftest import RAIZ

CUADERNO = RAIZ / "docs" / "notebooks" / "morphospace.ipynb"


def test_the_morphospace_notebook_runs_to_the_end(tmp_path):
    # jupyter-nbconvert on the interpreter that runs these tests, whose kernel
    # imports the module they test (PYTHONPATH passes on); a missing nbconvert
    # fails here, it is never skipped.
    r = subprocess.run([sys.executable, "-m", "nbconvert", "--to", "notebook", "--execute",
                        "--ExecutePreprocessor.timeout=600", "--output-dir", str(tmp_path),
                        str(CUADERNO)], capture_output=True, text=True)
    assert r.returncode == 0, r.stderr[-3000:]
    hecho = nbformat.read(tmp_path / CUADERNO.name, as_version=4)
    salidas = [o for c in hecho.cells if c.cell_type == "code" for o in c.outputs]
    assert not [o for o in salidas if o.output_type == "error"]
    # The sheet and the sweep's figure, as pictures.
    figuras = [base64.b64decode(o.data["image/png"]) for o in salidas
               if "image/png" in o.get("data", {})]
    assert len(figuras) == 2 and all(f.startswith(b"\x89PNG") for f in figuras)
