#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60) on all
# cores, starting from the seed corpus in fuzz/corpus/. An input that crashes,
# hangs or runs out of memory is kept in build-fuzz/findings/TARGET/, and the
# script then exits 1.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
segundos=${1:-60}
[[ $segundos =~ ^[1-9][0-9]*$ ]] || { echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2; }

objetivos=(fuzz_parametros fuzz_concha fuzz_argumentos fuzz_csv fuzz_descripcion)
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCONCHA_FUZZ=ON -DCONCHA_TESTS=OFF -DCONCHA_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${objetivos[@]}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
fallos=0
for objetivo in "${objetivos[@]}"; do
  nombre=${objetivo#fuzz_}
  corpus=build-fuzz/corpus/$nombre      # grows; the seeds in fuzz/ stay small
  hallazgos=build-fuzz/findings/$nombre
  mkdir -p "$corpus" "$hallazgos"
  opciones=()
  [ -f "fuzz/$nombre.dict" ] && opciones+=("-dict=fuzz/$nombre.dict")
  echo "== $objetivo, ${segundos} s on $(nproc) cores"
  estado=0
  "build-fuzz/fuzz/$objetivo" -fork="$(nproc)" -max_total_time="$segundos" -timeout=30 \
    -artifact_prefix="$hallazgos/" -print_final_stats=1 "${opciones[@]}" \
    "$corpus" "fuzz/corpus/$nombre" >"build-fuzz/$nombre.log" 2>&1 || estado=$?
  grep -E '^#[0-9]+: ' "build-fuzz/$nombre.log" | tail -n1 || true # executions so far
  if [ "$estado" -ne 0 ] || [ -n "$(ls -A "$hallazgos")" ]; then
    echo "$objetivo found a fault (exit $estado); its input is in $hallazgos/:" >&2
    ls -A "$hallazgos" >&2
    grep -E 'ERROR|SUMMARY|runtime error' "build-fuzz/$nombre.log" | head -n5 >&2 || true
    fallos=1
  fi
done
exit "$fallos"
