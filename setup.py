# setuptools' build step for the module: configure the project with CMake for
# the interpreter that runs pip, build the module target alone, and put the
# built module where setuptools packs it. Needs no network.
import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

RAIZ = pathlib.Path(__file__).parent.resolve()


def version():
    texto = (RAIZ / "CMakeLists.txt").read_text()
    return re.search(r"project\(Conchwright VERSION ([0-9.]+)", texto).group(1)


class ConstruyeConCMake(build_ext):
    def build_extension(self, ext):
        obra = pathlib.Path(self.build_temp).resolve() / "cmake"
        destino = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve()
        subprocess.run(["cmake", "-S", str(RAIZ), "-B", str(obra), "-DCMAKE_BUILD_TYPE=Release",
                        f"-DPython3_EXECUTABLE={sys.executable}", "-DCONCHA_PYTHON=ON",
                        "-DCONCHA_TESTS=OFF", "-DCONCHA_BENCH=OFF"], check=True)
        hilos = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        subprocess.run(["cmake", "--build", str(obra), "--target", "concha_python",
                        "-j", hilos], check=True)
        (modulo,) = (obra / "python").glob("conchwright*.so")
        destino.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(modulo, destino)


setup(
    version=version(),
    ext_modules=[Extension("conchwright", sources=[])],
    cmdclass={"build_ext": ConstruyeConCMake},
    # Beside the CMake build folder, not in it.
    options={"build": {"build_base": "build-python"}},
)
