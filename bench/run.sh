#!/usr/bin/env bash
# Builds the benchmarks in a release build and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages "${QUILLMARK_RUNTIME_PACKAGES[@]}" "${QUILLMARK_TEST_PACKAGES[@]}"
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLMARK_TESTS=OFF -DQUILLMARK_BENCH=ON
cmake --build build/bench
for bench in build/bench/bin/*_bench; do
    echo "== $(basename "$bench")"
    "$bench" "$@"
done
