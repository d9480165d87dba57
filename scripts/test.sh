#!/usr/bin/env bash
# Installs what is missing, builds Conchwright twice (a normal build with every
# test, and an AddressSanitizer + UndefinedBehaviorSanitizer build of the
# tests) and runs the whole test suite in both; then fuzzes each target for
# 30 s, where a finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== Normal build"
# The Python module's tests run with Debian's interpreter, which sees its NumPy.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONCHA_PYTHON=ON \
  -DPython3_EXECUTABLE=/usr/bin/python3
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== The help pages on a 390-pixel phone, in headless Chromium"
node tests/app/ayuda_movil.mjs docs/help

echo "== The web page in headless Chromium, against the command line"
scripts/build-web.sh
node tests/web/pagina_test.mjs build-web/site build/cli/conchwright-cli build-web/test
tests/web/numeros_web.sh build/tests/web/numeros_web build-web/obj/numeros_web.js

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
# The Python module stays out: an interpreter without the sanitizers cannot load it.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCONCHA_SANITIZE=ON -DCONCHA_BENCH=OFF \
  -DCONCHA_PYTHON=OFF
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1" \
LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

echo "== Fuzzing, 30 s a target"
scripts/fuzz.sh 30
