#!/usr/bin/env bash
# Builds Release and runs every benchmark program. Each one measures its floors
# in the same run (31 repetitions, randomly interleaved) and prints the ratios;
# arguments are handed to every program (e.g. --benchmark_repetitions=11).
set -euo pipefail
cd "$(dirname "$0")/.."

export QT_QPA_PLATFORM=offscreen
# Debian's interpreter, which sees its NumPy, for the Python module's benchmark.
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DCONCHA_TESTS=OFF \
  -DPython3_EXECUTABLE=/usr/bin/python3 >/dev/null
cmake --build build-bench -j"$(nproc)" >/dev/null

# Every line the programs print is kept, so that a goal missed shows at the
# end and fails the run even where a program's own exit status would not.
salida=$(mktemp)
trap 'rm -f "$salida"' EXIT
estado=0
for programa in build-bench/bench/bench_*; do
    [ -x "$programa" ] || continue
    echo "== $(basename "$programa")" | tee -a "$salida"
    "$programa" "$@" 2>&1 | tee -a "$salida" || estado=1
done
echo "== bench_web (the page in headless Chromium)" | tee -a "$salida"
scripts/build-web.sh >/dev/null
node bench/bench_web.mjs build-web/site build-bench/bench/bench_model 2>&1 | tee -a "$salida" || estado=1
if grep -q MISSED "$salida"; then
    echo
    echo "Goals missed:"
    grep -E '^== |MISSED' "$salida" | grep -B1 MISSED | grep -v '^--$'
    estado=1
fi
exit $estado
