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

estado=0
for programa in build-bench/bench/bench_*; do
    [ -x "$programa" ] || continue
    echo "== $(basename "$programa")"
    "$programa" "$@" || estado=1
done
echo "== bench_web (the page in headless Chromium)"
scripts/build-web.sh >/dev/null
node bench/bench_web.mjs build-web/site build-bench/bench/bench_model || estado=1
exit $estado
